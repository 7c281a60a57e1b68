// The help category: the help pages, the role, the tours and the example production;
// the intended-use card; the diagnostic log; and "Info" with the version, the update
// check and the installation of a downloaded update.
//
// Digests of picked files are formed and program folders copied on a worker; the
// system's opener is called on the user-interface thread afterwards.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "services/pakete/update_pruefung.h"
#include "utils/dateien/speichern.h"
#include "utils/hilfe/hilfe_seiten.h"
#include "utils/host/build_angaben.h"
#include "views/dialoge/app_dialog.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/programm/welcome_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// Holds the replacement for the update address, one value for the whole process. The reference
// returned lets setEinstellungsUpdateAdresse write it, while updatesSuchen and installieren read
// it at each check and use updateAdresse() when it holds nothing. No lock guards it; the reads
// here run on the user-interface thread, and the worker in installieren does not touch it.
std::optional<QString>& updateAdresseSeam() {
    static std::optional<QString> a;
    return a;
}

// Holds the replacement for the system's opener, empty at first. More hangs on it than which
// function is called: fassungsZeile and installieren also ask whether it is set at all, to choose
// between a direct call to it and the route through desktopOeffnen. It is stored and shared like
// the address above.
Oeffner& browserSeam() {
    static Oeffner o;
    return o;
}

// Falls back to systemOeffner() while no replacement is set. The choice is made anew at each call,
// so a replacement set later still takes effect.
Oeffner browser() { return browserSeam() ? browserSeam() : systemOeffner(); }

// Returns a widget without a parent; the caller must put it into a layout, which then takes it
// over. The text under the title wraps, so a long description makes the card taller and not wider.
QWidget* titelUndText(const QString& titel, const QString& text) {
    auto* w = new QWidget;
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(2);
    s->addWidget(textLabel(titel, 14, QFont::DemiBold));
    auto* l = textLabel(text, 12, QFont::Normal, AppTheme::aktuell().textLeise);
    l->setWordWrap(true);
    s->addWidget(l);
    return w;
}

// A card with icon, title, subtitle and an action button at the right.
EinstellungsKarte* aktionsKarte(const QString& key, Icon icon, const QString& titel, const QString& text,
                                const QString& knopf, const QColor& farbe, std::function<void()> tap) {
    // The key names the card, and the same key with "-knopf" names its button: "hilfe-tour" gives
    // "hilfe-tour-knopf". Anything that looks up one of the two by name depends on this pairing,
    // so each key may be used for one card only.
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(key);
    auto* z = new QHBoxLayout;
    z->setSpacing(12);
    z->addWidget(iconLabel(icon, einstellungsAkzent(), 22), 0, Qt::AlignTop);
    // Stretch 1 gives the text all the width left over, and the icon and the button keep their own
    // size.
    z->addWidget(titelUndText(titel, text), 1);
    auto* k = new AktionsKnopf(ic::play_arrow, knopf, farbe, std::move(tap));
    k->setObjectName(key + QStringLiteral("-knopf"));
    z->addWidget(k, 0, Qt::AlignVCenter);
    karte->spalte()->addLayout(z);
    return karte;
}

// A role chip: the role's icon and label, tinted while chosen.
class RollenChip : public Hoverable {
public:
    // The chip does not tint itself when tapped. The tap just runs the given action, and the tint
    // follows from outside through setGewaehlt, so the chip shows what is stored and not what was
    // last pressed.
    RollenChip(Icon icon, const QString& label, std::function<void()> tap) : icon_(icon), label_(label) {
        setTap(std::move(tap));
        setZeiger(Qt::PointingHandCursor);
        setTreffer(Treffer::Flaeche);
    }
    // Without update() the new state would show only at the next repaint that happens for some
    // other reason.
    void setGewaehlt(bool g) {
        gewaehlt_ = g;
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    // The 46 pixels are 34 before the text, which hold the margin and the icon, and 12 for the
    // rest. With a label 80 wide the chip becomes 126 wide, and malen gives the text 126 - 40 = 86
    // pixels from x = 34, ending 6 short of the edge. Change these numbers together with those in
    // malen.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(label_) + 46, 32}; }
    // The minimum equals the preferred size, so a layout does not squeeze the chip until its label
    // is cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override {
        const Theme& t = AppTheme::aktuell();
        const QColor akzent = einstellungsAkzent();
        p.setRenderHint(QPainter::Antialiasing);
        QColor fuell = gewaehlt_ ? akzent : t.neutralFuellung;
        if (gewaehlt_) fuell.setAlphaF(0.14);
        p.setPen(QPen(gewaehlt_ ? akzent : t.linie, 1));
        p.setBrush(fuell);
        // Moving the outline in by half a pixel puts the one-pixel pen on whole pixels: in a chip
        // 126 wide the line runs from 0.5 to 125.5. On the bare rectangle half of the line would
        // fall outside the widget and the rest would look blurred.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        zeichneIcon(p, QRectF(10, 0, 18, height()), icon_, gewaehlt_ ? akzent : t.textLeise, 16);
        p.setPen(t.text);
        p.drawText(QRectF(34, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
    }

private:
    Icon icon_;
    QString label_;
    bool gewaehlt_ = false;
};

// The developer's name under "ENTWICKELT VON", drawn in the splash screen's gradient;
// nothing in a build that names no maker.
class Signatur : public QWidget {
public:
    explicit Signatur(const QString& label, const QString& name) : label_(label), name_(name) {
        setObjectName(QStringLiteral("info-signatur"));
        // paintEvent works with fixed positions, such as the baseline at 64 and the rule at 90, so
        // the size is fixed as well. Changing one means checking the other. A longer name does not
        // make the widget grow.
        setFixedSize(320, 110);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont klein = font();
        klein.setPointSizeF(8.5);
        klein.setBold(true);
        klein.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        p.setFont(klein);
        p.setPen(AppTheme::aktuell().textLeise);
        p.drawText(QRectF(0, 0, width(), 16), Qt::AlignRight, label_.toUpper());
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0xFF185FA5));
        g.setColorAt(0.5, QColor(0xFF7B3FC4));
        g.setColorAt(1, QColor(0xFFD9468C));
        QFont gross = font();
        gross.setPixelSize(40);
        gross.setBold(true);
        gross.setItalic(true);
        p.save();
        // The origin moves to the right edge, so the name is anchored at its end and turns around
        // that point. Names of different length therefore all end at the same place above the
        // rule.
        p.translate(width(), 64);
        // rotate() takes degrees, so 0.06 radians are converted to about 3.4. The minus sign lifts
        // the right end against the left: the start of a name 300 pixels wide lies about 18 pixels
        // lower, at y = 82, still above the rule at 90.
        p.rotate(-0.06 * 180.0 / M_PI);
        QPainterPath pfad;
        const qreal breite = QFontMetricsF(gross).horizontalAdvance(name_);
        // Starting at minus its own width makes the name end at the origin, which is the right
        // edge. A name wider than the 320 pixels of the widget loses its beginning at the left: at
        // 340 pixels it would start near x = -19.
        pfad.addText(-breite, 0, gross, name_);
        p.fillPath(pfad, g);
        p.restore();
        QLinearGradient linie(width() - 116, 0, width(), 0);
        linie.setColorAt(0, QColor(0x00185FA5));
        linie.setColorAt(0.5, QColor(0xFF7B3FC4));
        linie.setColorAt(1, QColor(0xFFD9468C));
        p.fillRect(QRectF(width() - 116, 90, 116, 2.5), linie);
    }

private:
    QString label_, name_;
};

// Opens one help page and stays silent on success. The answer comes through a callback that may
// run after the settings screen has closed, so the widget is held in a QPointer, and without it
// the message is dropped.
void hilfeSeiteOeffnen(const SeitenBau& b, const QString& datei) {
    QPointer<QWidget> kontext(b.kontext);
    // Needed only for the error message. It must be put together from the same folder and file
    // name that hilfeOeffnen gets, or the message would point the user to the wrong place.
    const QString seite = QDir(hilfeOrdner(b.state.supportDir)).filePath(datei);
    hilfeOeffnen(b.state.supportDir, datei, [kontext, seite](bool ok) {
        if (ok || !kontext) return;
        // The page was laid down but nothing opened it: where it lies, to open by hand.
        const QString text =
            QFileInfo::exists(seite)
                ? desktopFehlerText(OeffnenFehler{false, seite, seite}, AppLocalizations::of(kontext))
                : AppLocalizations::of(kontext).waehle(QStringLiteral("Die Seite ließ sich nicht öffnen."),
                                                       QStringLiteral("The page could not be opened."));
        // This message gets 10000, against 2000 to 4000 for the others here, because it can
        // contain a whole path that the user has to read and find by hand.
        einstellungsMeldung(kontext, text, 10000, einstellungsRot(), QStringLiteral("hilfe-fehler"));
    });
}

// Builds the help cards from top to bottom. The button actions outlive this call, so they copy b
// instead of keeping the reference parameter; state is held by reference, and the AppState must
// therefore live longer than the page.
QWidget* hilfeAbschnitt(const SeitenBau& b) {
    AppState& state = b.state;
    auto* w = new QWidget;
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(8);
    s->addWidget(aktionsKarte(QStringLiteral("hilfe-handbuch"), ic::menu_book, b.w("Handbuch", "Manual"),
                              b.w("Wie Kulisso aufgebaut ist und wie man es bedient, mit Bildern. Öffnet im Browser, auch ohne Netz.",
                                  "How Kulisso is built and how to use it, with pictures. Opens in the browser, also offline. In German."),
                              b.w("Öffnen", "Open"), einstellungsAkzent(),
                              [b] { hilfeSeiteOeffnen(b, QString::fromLatin1(kHilfeHandbuch)); }));
    s->addWidget(aktionsKarte(QStringLiteral("hilfe-nachschlagewerk"), ic::search, b.w("Nachschlagewerk", "Reference"),
                              b.w("Jede Bedienung zum Suchen, auch Rechtsklick, langes Drücken und Tasten.",
                                  "Every control to search, including right-click, long press and keys. In German."),
                              b.w("Öffnen", "Open"), einstellungsAkzent(),
                              [b] { hilfeSeiteOeffnen(b, QString::fromLatin1(kHilfeNachschlagewerk)); }));

    // The role card: its chips follow the stored role at every refresh.
    s->addWidget(b.teil([] { return QString(); }, [b, &state](EinstellungsTeil& t, QVBoxLayout* ts) {
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("hilfe-rolle"));
        auto* z = new QHBoxLayout;
        z->addWidget(iconLabel(ic::person, einstellungsAkzent(), 22), 0, Qt::AlignTop);
        z->addWidget(titelUndText(b.w("Meine Aufgabe am Theater", "My role at the theatre"),
                                  b.w("Bestimmt die Seite für den Anfang und die kurze Tour, gilt nur auf diesem Rechner",
                                      "Sets the page to start with and the short tour, on this computer only")),
                     1);
        karte->spalte()->addLayout(z);
        auto* chips = new QWidget;
        auto* fl = new FliessLayout(chips, 6, 6);
        QList<QPair<QString, RollenChip*>> alle;
        const AppLocalizations& l = AppLocalizations::of(b.kontext);
        // The order of AppState::arbeitsRollen() is the order of the chips. A role added there
        // gets its chip here without further change, as long as rollenAnzeige knows a label and an
        // icon for it.
        for (const QString& rolle : AppState::arbeitsRollen()) {
            const auto [label, icon] = rollenAnzeige(l, rolle);
            // The role is copied into the action, because the loop variable is gone when the chip
            // is tapped. The action just stores the role; the tint changes at the next refresh, in
            // the callback set below.
            auto* chip = new RollenChip(icon, label, [&state, rolle] { state.setArbeitsRolle(rolle); });
            chip->setObjectName(QStringLiteral("einst-rolle-") + rolle);
            fl->addWidget(chip);
            alle.append({rolle, chip});
        }
        karte->spalte()->addWidget(chips);
        ts->addWidget(karte);
        // Each refresh goes through all chips, so the chip of the former role loses its tint in
        // the same pass in which the new one gets it. If the stored role matches no chip, none is
        // tinted. The list holds plain pointers: a chip deleted on its own, before this callback
        // goes, would leave one dangling.
        t.beimAuffrischen([&state, alle] {
            for (const auto& [rolle, chip] : alle) chip->setGewaehlt(rolle == state.arbeitsRolle);
        });
    }));

    s->addWidget(aktionsKarte(QStringLiteral("hilfe-tour"), ic::play_arrow, b.w("Geführte Tour", "Guided tour"),
                              b.w("Erklärt die wichtigsten Seiten Schritt für Schritt", "Explains the main pages step by step"),
                              b.w("Starten", "Start"), einstellungsAkzent(), [&state] { state.startTour(); }));
    s->addWidget(aktionsKarte(QStringLiteral("hilfe-tour-ausfuehrlich"), ic::directions_walk,
                              b.w("Ausführliche Tour (Beispiel)", "Detailed tour (example)"),
                              b.w("Lädt die Beispielproduktion „Hamlet“ und erklärt jede Funktion Seite für Seite",
                                  "Loads the example production “Hamlet” and explains every feature page by page"),
                              b.w("Starten", "Start"), einstellungsGruen(), [&state] { state.startDetailedTour(); }));
    QWidget* kontext = b.kontext;
    s->addWidget(aktionsKarte(QStringLiteral("hilfe-beispiel"), ic::auto_awesome,
                              b.w("Beispielproduktion laden", "Load example production"),
                              b.w("Legt eine Demo-Show („Hamlet“) mit Szenen, Cues und Terminen an",
                                  "Creates a demo show (“Hamlet”) with scenes, cues and dates"),
                              b.w("Laden", "Load"), QColor(0xFF7B3FC4), [b, kontext, &state] {
                                  // The example is built in one go; its message follows once it stands.
                                  QPointer<QWidget> k(kontext);
                                  // Loading runs to its end here, on the user-interface thread. It
                                  // can change what is on screen, so the QPointer is taken before
                                  // the call and asked after it; if the page went away meanwhile,
                                  // the message is left out.
                                  state.loadExampleProduction();
                                  if (k)
                                      einstellungsMeldung(k, b.w("Beispielproduktion „Hamlet“ geladen", "Example production “Hamlet” loaded"),
                                                          2000, std::nullopt, QStringLiteral("hilfe-beispiel-geladen"));
                              }));
    return w;
}

// Shows fixed text and no stored setting, so it is built directly and not through b.teil as the
// role and info cards are. The two statements in the tinted box are the core of the card; the
// paragraphs below explain single cases. Each text exists in two languages, and a change to one
// must be carried over to the other.
QWidget* zweckKarte(const SeitenBau& b) {
    const Theme& t = AppTheme::aktuell();
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(QStringLiteral("hilfe-zweck"));
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(iconLabel(ic::shield, einstellungsAmber(), 20));
    kopf->addWidget(textLabel(b.w("Wofür Kulisso gedacht ist, und wofür nicht", "What Kulisso is for, and what it is not"), 14,
                              QFont::DemiBold),
                    1);
    karte->spalte()->addLayout(kopf);
    karte->spalte()->addWidget(balkenBox(
        einstellungsAmber(),
        {b.w("Kulisso ist eine Hilfe zum Planen und Ansagen von Cues. Es ist kein Sicherheitssystem, keine Steuerung für Bühnenmaschinerie, kein Not-Halt und keine Überwachungseinrichtung, und insbesondere keine Zündanlage für Pyrotechnik und keine Lasersteuerung.",
             "Kulisso is an aid for planning and calling cues. It is not a safety system, not a control for stage machinery, not an emergency stop and not a monitoring device, and in particular not a firing system for pyrotechnics and not a laser control."),
         b.w("Die Verantwortung für jede ausgelöste Aktion trägt die Person, die sie bedient. Sicherheitsrelevante Funktionen sind unabhängig von Kulisso abzusichern.",
             "Responsibility for every action triggered lies with the person who operates it. Safety-relevant functions must be secured independently of Kulisso.")}));
    for (const QString& a :
         {b.w("„Signale stoppen“ auf der Vorstellungsseite beendet nur die eigenen Signale von Kulisso. Es ist kein Not-Halt und wirkt nicht auf angeschlossene Geräte, Maschinen oder die Stromversorgung.",
              "“Stop signals” on the performance page only ends Kulisso’s own signal output. It is no emergency stop and has no effect on connected devices, machinery or power."),
          b.w("Befehle aus einer Zeitleiste (Audio Mark, Autopilot, Timecode) gelten als von der bedienenden Person ausgelöst: Sie hat sie geplant und gestartet und kann sie anhalten. Eine laufende Abfolge ist zu beaufsichtigen.",
              "Commands fired from a timeline (Audio Mark, auto-pilot, timecode) count as triggered by the operator, who planned and started them and can stop them. A running sequence must be supervised.")}) {
        auto* l = textLabel(a, 12.5);
        l->setWordWrap(true);
        karte->spalte()->addWidget(l);
    }
    auto* fuss = textLabel(b.w("Die vollständige Zweckbestimmung steht unter „Rechtliches“ und auf der Website des Anbieters; sie ist Teil der Lizenzbedingungen.",
                               "The full statement of intended use is under “Legal” and on the maker’s web site; it is part of the licence terms."),
                           11, QFont::Normal, t.textLeise);
    fuss->setWordWrap(true);
    karte->spalte()->addWidget(fuss);
    return karte;
}

// ---- Updates ---------------------------------------------------------------------------

QWidget* fassungsZeile(const SeitenBau& b, const UpdateInfo& info, const QString& laufend) {
    const Theme& t = AppTheme::aktuell();
    // The comparison goes through compareVersions and not through the text. The caller passes
    // laufend without the part after "+", because the build suffix is no part of the published
    // version.
    const bool laeuft = compareVersions(info.version, laufend) == 0;
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("fassung-kachel-") + info.version);
    box->setProperty("laeuft", laeuft);
    box->setStyleSheet(QStringLiteral("QFrame#%1{border:1px solid %2;border-radius:8px;}")
                           .arg(box->objectName(), (laeuft ? einstellungsAkzent() : t.linie).name()));
    auto* s = new QVBoxLayout(box);
    s->setContentsMargins(12, 8, 12, 8);
    auto* z = new QHBoxLayout;
    z->addWidget(textLabel(info.version, 14, QFont::Bold));
    if (!info.datum.isEmpty()) z->addWidget(textLabel(info.datum, 12, QFont::Normal, t.textLeise));
    if (laeuft) {
        auto* l = textLabel(b.w("läuft gerade", "currently running"), 12, QFont::Bold, einstellungsAkzent());
        l->setObjectName(QStringLiteral("fassung-laeuft"));
        z->addWidget(l);
    }
    z->addStretch(1);
    // An empty url means that this version has no download for the running system. The tile still
    // appears with its version and notes, but a label takes the place of the button.
    if (!info.url.isEmpty()) {
        // The button's action gets its own copy of the address, since info belongs to the list of
        // the caller.
        const QString url = info.url;
        auto* k = new AktionsKnopf(ic::file_download, b.w("Herunterladen", "Download"), einstellungsAkzent(),
                                   [url, k = QPointer<QWidget>(b.kontext)] {
                                       // The replacement opener is looked up at the click and not
                                       // while the tile is built. With one set, the address goes
                                       // straight to it; otherwise desktopOeffnen gets the widget
                                       // as well, which the QPointer turns to null if the page is
                                       // gone.
                                       if (browserSeam()) openInBrowser(url, browserSeam());
                                       else desktopOeffnen(k, url);
                                   });
        k->setObjectName(QStringLiteral("fassung-herunterladen"));
        z->addWidget(k);
    } else {
        auto* l = textLabel(b.w("für dieses System nicht verfügbar", "not available for this system"), 12, QFont::Normal,
                            t.textLeise);
        l->setObjectName(QStringLiteral("fassung-nicht-verfuegbar"));
        z->addWidget(l);
    }
    s->addLayout(z);
    if (!info.notes.isEmpty()) {
        auto* n = textLabel(info.notes, 12, QFont::Normal, t.textLeise);
        n->setWordWrap(true);
        s->addWidget(n);
    }
    return box;
}

// Serves two cases: with angeboten set it presents an update, and with nullopt it lists the
// published versions although the running one is current. It returns only after the dialog has
// closed, and events go on being handled meanwhile.
void zeigeFassungen(const SeitenBau& b, const QString& titel, const QList<UpdateInfo>& liste,
                    const std::optional<UpdateInfo>& angeboten, const QString& laufend) {
    // Shows the first three entries at most and keeps the order of the list: of five versions the
    // last two are left out, of two both appear. Nothing is sorted here, so the order has to come
    // from the list itself.
    QList<UpdateInfo> eintraege = liste.mid(0, 3);
    // If an update is offered but the list came empty, the offer itself becomes the single tile;
    // otherwise the dialog would announce an update without a way to download it.
    if (eintraege.isEmpty() && angeboten) eintraege << *angeboten;
    auto* inhalt = new QWidget;
    inhalt->setFixedWidth(420);
    auto* s = new QVBoxLayout(inhalt);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(8);
    for (const UpdateInfo& i : eintraege) s->addWidget(fassungsZeile(b, i, laufend));
    // The note on liability asks the user to install a newer version, so it appears only when
    // there is one to install.
    if (angeboten) {
        auto* haftung = textLabel(b.w("Bitte installiere die neue Fassung bald. Für Mängel, die eine neuere Fassung behebt, haftet der Anbieter nach Ziffer 7 der Lizenzbedingungen nur, wenn die neuere Fassung installiert wurde.",
                                      "Please install the new version soon. For defects that a newer version fixes, the maker is liable under clause 7 of the licence terms only once the newer version is installed."),
                                  12, QFont::Normal, einstellungsAmber());
        haftung->setObjectName(QStringLiteral("update-haftung"));
        haftung->setWordWrap(true);
        s->addWidget(haftung);
    }
    auto* selbst = textLabel(b.w("Herunterladen und dann selbst installieren: das .deb öffnen oder den entpackten Programmordner unter „Update installieren…“ wählen, fertig. Kulisso ersetzt sich nicht von allein.",
                                 "Download, then install it yourself: open the .deb or choose the unpacked program folder under “Install update…”, done. Kulisso never replaces itself."),
                             12, QFont::Normal, AppTheme::aktuell().textLeise);
    selbst->setWordWrap(true);
    s->addWidget(selbst);
    auto* spaeter = new QPushButton(b.w("Später", "Later"));
    spaeter->setObjectName(QStringLiteral("fassungen-spaeter"));
    auto* dialog = new AppDialog(b.kontext, titel, {}, ic::refresh, einstellungsAkzent(), inhalt, {spaeter}, 460);
    dialog->setObjectName(QStringLiteral("fassungen"));
    // The dialog deletes itself after closing, so its pointer must not be used once exec() has
    // returned.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(spaeter, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->exec();
}

// Starts the check and returns at once; the answer arrives in the handler of the watcher. The
// watcher has no parent and therefore deletes itself there, on every path. Each of the four kinds
// of result leads to the version dialog or to a short message.
void updatesSuchen(const SeitenBau& b) {
    // Cuts the version at the first "+", so that "1.4.2+17" becomes "1.4.2". Without a "+" the
    // whole text stays. installieren does the same, and both must send the same form to
    // checkForUpdate.
    const QString laufend = programmFassung().section(QLatin1Char('+'), 0, 0);
    const QString adresse = updateAdresseSeam().value_or(updateAdresse());
    QPointer<QWidget> kontext(b.kontext);
    auto* w = new QFutureWatcher<UpdateResult>;
    QObject::connect(w, &QFutureWatcherBase::finished, w, [w, b, kontext, laufend] {
        w->deleteLater();
        // The screen may be gone by the time the answer comes.
        if (!kontext || !kontext->isVisible()) return;
        const UpdateResult r = w->result();
        const QString aktuell = b.w("Kulisso ist aktuell (Version ", "Kulisso is up to date (version ") + laufend +
                                QStringLiteral(").");
        if (const auto* a = std::get_if<UpdateAvailable>(&r)) {
            zeigeFassungen(b, b.w("Update verfügbar: ", "Update available: ") + a->angeboten.version, a->versionen,
                           a->angeboten, laufend);
        } else if (const auto* u = std::get_if<UpdateUpToDate>(&r)) {
            // One entry or none gives nothing worth a dialog, so a short message is enough. From
            // two entries on the dialog opens, so that the user can also download another version
            // than the running one.
            if (u->versionen.size() > 1)
                zeigeFassungen(b, aktuell, u->versionen, std::nullopt, laufend);
            else
                einstellungsMeldung(kontext, aktuell, 3000, std::nullopt, QStringLiteral("update-aktuell"));
        } else if (std::holds_alternative<UpdateNotConfigured>(r)) {
            einstellungsMeldung(kontext, b.w("Noch keine Update-Quelle hinterlegt.", "No update source configured yet."), 3000,
                                std::nullopt, QStringLiteral("update-ohne-quelle"));
        } else if (const auto* e = std::get_if<UpdateError>(&r)) {
            einstellungsMeldung(kontext, b.w("Update-Prüfung fehlgeschlagen: ", "Update check failed: ") + e->meldung, 4000,
                                einstellungsRot(), QStringLiteral("update-fehler"));
        }
    });
    // The future is set after the handler is connected. In the other order a check that finishes
    // at once could be over before anyone listens, and the user would see nothing.
    w->setFuture(checkForUpdate(laufend, adresse));
}

// The digest of the picked item against every digest the manifest publishes; the
// matching one, else nothing.
std::optional<QString> passenderDigest(const QString& pfad, const QList<UpdateInfo>& versionen) {
    QString eigener;
    // An item that cannot be read gives no digest and so counts as no match. installieren then
    // refuses it with the same text as an item whose digest is not published.
    try {
        eigener = sha256Von(pfad);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Entries without a digest are passed over, so they cannot approve anything. Spaces around the
    // published digest and the case of its letters do not matter: " AB12 " matches "ab12". The
    // version of the entry is not compared, so any listed version may match, the running one
    // included. The digest returned is the published one, trimmed.
    for (const UpdateInfo& i : versionen)
        if (!i.sha256.trimmed().isEmpty() && i.sha256.trimmed().compare(eigener, Qt::CaseInsensitive) == 0)
            return i.sha256.trimmed();
    return std::nullopt;
}

// Leads a picked file or folder through fixed stages: work out what it is, ask before the running
// program is replaced, fetch the published versions, compare the digest, install, and then open
// the installer or quit. Each stage starts only if the one before succeeded. The first two run
// directly; fetching and installing each have their own watcher, the second started from the
// handler of the first.
void installieren(const SeitenBau& b) {
    std::optional<QString> gewaehlt = dateiZumOeffnenWaehlen(b.kontext, b.w("Update installieren", "Install update"), {});
    // A cancelled choice ends here without a message, as does a page that is no longer visible
    // when the file dialog closes.
    if (!gewaehlt || !b.kontext->isVisible()) return;
    QString pfad = *gewaehlt;
    // A program folder is picked by its program file: bin/kulisso inside it.
    if (!pfad.toLower().endsWith(QStringLiteral(".deb")))
        if (const std::optional<QString> ordner = currentAppBundlePath(pfad)) pfad = *ordner;
    QPointer<QWidget> kontext(b.kontext);
    // All messages of the installation go through here and are dropped once the page is gone. The
    // work itself does not stop for that: a program folder is still installed and the program
    // still ends, whereas an installer is then not handed to the desktop.
    const auto melden = [kontext](const QString& text, std::optional<QColor> farbe) {
        if (kontext) einstellungsMeldung(kontext, text, 4000, farbe, QStringLiteral("update-installieren"));
    };
    const UpdateDatei art = updateDateiArt(pfad, false);
    if (art == UpdateDatei::falsch) {
        melden(b.w("Bitte ein .deb-Paket oder einen Kulisso-Programmordner auswählen.",
                   "Please choose a .deb package or a Kulisso program folder."),
               einstellungsRot());
        return;
    }
    // Only a program folder asks first, because it replaces the running program and ends it. For a
    // .deb the installer opens and the user takes the steps there, so the second half of the
    // condition is not evaluated and no question appears.
    if (art == UpdateDatei::programmpaket &&
        !einstellungsFrage(b.kontext, b.w("Update installieren?", "Install update?"),
                           b.w("Die laufende App wird durch die gewählte Fassung ersetzt und neu gestartet. Deine Eingaben sind gespeichert.",
                               "The running app will be replaced by the chosen version and restarted. Your input is saved."),
                           b.w("Abbrechen", "Cancel"), b.w("Installieren & neu starten", "Install & restart"),
                           einstellungsGruen(), ic::refresh, QStringLiteral("update-frage")))
        return;
    // What is installed must be a published download: the manifest names its digest.
    const QString laufend = programmFassung().section(QLatin1Char('+'), 0, 0);
    auto* w = new QFutureWatcher<UpdateResult>;
    QObject::connect(w, &QFutureWatcherBase::finished, w, [w, b, pfad, art, melden, kontext] {
        w->deleteLater();
        const UpdateResult r = w->result();
        QList<UpdateInfo> versionen;
        // When an update is offered without a list, the offer alone serves as the list, so that
        // its digest can still be matched. An empty list would make passenderDigest refuse every
        // item.
        if (const auto* a = std::get_if<UpdateAvailable>(&r)) versionen = a->versionen.isEmpty() ? QList{a->angeboten} : a->versionen;
        // Being up to date does not end the installation: the published versions are still taken
        // over, so a listed version can be installed again.
        if (const auto* u = std::get_if<UpdateUpToDate>(&r)) versionen = u->versionen;
        if (const auto* e = std::get_if<UpdateError>(&r)) {
            melden(b.w("Update-Prüfung fehlgeschlagen: ", "Update check failed: ") + e->meldung, einstellungsRot());
            return;
        }
        if (std::holds_alternative<UpdateNotConfigured>(r)) {
            melden(b.w("Noch keine Update-Quelle hinterlegt.", "No update source configured yet."), einstellungsRot());
            return;
        }
        // Digest and installation on a worker; the opener on this thread afterwards.
        struct Ausgang {
            UpdateSchritt schritt;
            std::optional<QUrl> oeffnen;
        };
        auto* arbeit = new QFutureWatcher<Ausgang>;
        QObject::connect(arbeit, &QFutureWatcherBase::finished, arbeit, [arbeit, b, art, melden, kontext] {
            arbeit->deleteLater();
            Ausgang a = arbeit->result();
            // Without a replacement opener the desktop is used, and its answer comes later through
            // the callback, so this branch returns and the checks below do not apply to it.
            if (a.schritt.ok && a.oeffnen && !browserSeam()) {
                // The desktop opens the installer and tells itself when nothing could.
                if (!kontext) return;
                desktopOeffnen(kontext, a.oeffnen->toLocalFile(), [melden, b](bool ok) {
                    if (ok)
                        melden(b.w("Installer geöffnet, folge den Schritten und starte Kulisso danach neu.",
                                   "Installer opened, follow the steps and restart Kulisso afterwards."),
                               std::nullopt);
                });
                return;
            }
            // Reached with something to open only when a replacement opener is set, since the
            // branch above has taken the other case. That opener answers at once, and a refusal is
            // turned into a failed step, so that the error message below reports it.
            if (a.schritt.ok && a.oeffnen && !browser()(*a.oeffnen))
                a.schritt = {false, QStringLiteral("Konnte nicht geöffnet werden: ") + a.oeffnen->toLocalFile()};
            if (!a.schritt.ok) {
                // For a program folder the message gets an introduction, because the step's own
                // text gives just the reason. A refused digest takes this way too, so its text
                // must read well both with and without the introduction.
                melden(art == UpdateDatei::programmpaket
                           ? b.w("Update konnte nicht gestartet werden: ", "The update could not be started: ") + a.schritt.meldung
                           : a.schritt.meldung,
                       einstellungsRot());
                return;
            }
            if (art == UpdateDatei::installationsprogramm) {
                melden(b.w("Installer geöffnet, folge den Schritten und starte Kulisso danach neu.",
                           "Installer opened, follow the steps and restart Kulisso afterwards."),
                       std::nullopt);
                return;
            }
            // The new program starts once this one has ended.
            QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
        });
        // The worker gets copies of the path, the kind and the list, but neither b nor a widget,
        // because widgets may be used only on the user-interface thread. Reading a large file for
        // its digest would otherwise freeze the window.
        arbeit->setFuture(QtConcurrent::run([pfad, art, versionen]() -> Ausgang {
            const std::optional<QString> digest = passenderDigest(pfad, versionen);
            // The digest is checked before either installation function is called, so an item that
            // matches no published version goes no further. Both functions also receive the
            // matching digest.
            if (!digest) return {{false, digestAbgelehntText()}, std::nullopt};
            if (art == UpdateDatei::programmpaket) return {installAppBundleUpdate(pfad, *digest), std::nullopt};
            std::optional<QUrl> ziel;
            // The opener passed in opens nothing: it notes the address and reports success, and
            // the real opening follows on the user-interface thread. It writes to a local variable
            // by reference, so openInstaller must call it before returning and must not keep it.
            UpdateSchritt s = openInstaller(pfad, *digest, [&ziel](const QUrl& u) {
                ziel = u;
                return true;
            });
            return {s, ziel};
        }));
    });
    // The versions are fetched anew for each installation and not taken from an earlier search, so
    // installing also works when nobody has searched before. Without an answer from the source
    // nothing is installed.
    w->setFuture(checkForUpdate(laufend, updateAdresseSeam().value_or(updateAdresse())));
}

// Built through b.teil because the switch for the startup notice shows a stored setting that must
// follow each refresh. The two update buttons copy b for the same reason as the help cards do.
QWidget* infoKarte(const SeitenBau& b) {
    AppState& state = b.state;
    return b.teil([] { return QString(); }, [b, &state](EinstellungsTeil& t, QVBoxLayout* ts) {
        const Theme& th = AppTheme::aktuell();
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("info-karte"));
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(iconLabel(ic::theater_comedy, einstellungsAkzent(), 24));
        kopf->addWidget(textLabel(QStringLiteral("Kulisso"), 18, QFont::Bold), 1);
        karte->spalte()->addLayout(kopf);
        auto* was = textLabel(b.w("Für Inspizienz und alle Gewerke am Theater: Licht, Audio, Video, Technik und Requisite, von der Planung bis zur Vorstellung.",
                                  "For stage management and every department in the theatre: lighting, audio, video, stage and props, from planning to the show."),
                              13);
        was->setWordWrap(true);
        karte->spalte()->addWidget(was);
        auto* zeile = new QHBoxLayout;
        auto* version = textLabel(QStringLiteral("Version ") + programmFassung(), 13, QFont::Medium);
        version->setObjectName(QStringLiteral("info-version"));
        zeile->addWidget(version, 1);
        auto* inst = new AktionsKnopf(ic::folder_open, b.w("Update installieren…", "Install update…"), einstellungsGruen(),
                                      [b] { installieren(b); });
        inst->setObjectName(QStringLiteral("info-installieren"));
        zeile->addWidget(inst);
        auto* suchen = new AktionsKnopf(ic::refresh, b.w("Nach Updates suchen", "Check for updates"), einstellungsAkzent(),
                                        [b] { updatesSuchen(b); });
        suchen->setObjectName(QStringLiteral("info-suchen"));
        zeile->addWidget(suchen);
        karte->spalte()->addLayout(zeile);
        auto* hinweis = new QHBoxLayout;
        hinweis->addWidget(
            titelUndText(b.w("Beim Start auf neue Fassungen hinweisen", "Mention new versions at startup"),
                         b.w("Steht eine neuere Fassung bereit, sagt Kulisso das beim Start, je Fassung einmal und nie während der Vorstellung.",
                             "When a newer version is available, Kulisso says so at startup, once per version and never during a performance.")),
            1);
        auto* schalter = new Schalter;
        schalter->setObjectName(QStringLiteral("set-update-hinweis"));
        // The switch writes to the state, and the refresh callback at the end writes the state
        // back to the switch. The stored value decides, so a change made elsewhere also shows
        // here.
        QObject::connect(schalter, &QAbstractButton::toggled, schalter, [&state](bool an) { state.setUpdateHinweis(an); });
        hinweis->addWidget(schalter);
        karte->spalte()->addLayout(hinweis);
        auto* tasten = new QHBoxLayout;
        tasten->addWidget(iconLabel(ic::keyboard, th.textLeise, 16));
        // The text names another section and says that it lies above this one. Whoever renames or
        // moves that section has to change this text in both languages.
        tasten->addWidget(textLabel(b.w("Alle Tastenkürzel im Abschnitt „Tastenkürzel“ oben.",
                                        "All keyboard shortcuts in the “Shortcuts” section above."),
                                    12, QFont::Normal, th.textLeise),
                          1);
        karte->spalte()->addLayout(tasten);
        const AnbieterAngaben& a = anbieterAngaben();
        // The check is made here and not in Signatur, which draws whatever name it is given.
        // Without maker details the widget is not created, so its fixed height of 110 leaves no
        // gap in the card.
        if (a.vorhanden()) karte->spalte()->addWidget(new Signatur(b.w("Entwickelt von", "Developed by"), a.name), 0, Qt::AlignRight);
        ts->addWidget(karte);
        t.beimAuffrischen([&state, schalter] { schalter->zeigen(state.updateHinweis); });
    });
}

}  // namespace

// A tinted box with a bar at its left edge around paragraphs.
QWidget* balkenBox(const QColor& farbe, const QStringList& absaetze, const QString& name) {
    // Takes its colour from farbe twice: nearly transparent for the ground, with an alpha of 22
    // out of 255, and full for the bar. The paragraphs wrap and can be selected with the mouse, so
    // that the text can be copied.
    auto* box = new QFrame;
    box->setObjectName(name.isEmpty() ? QStringLiteral("balken-box") : name);
    // The rule is bound to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would give each paragraph its own ground and bar. The name must therefore be set first and
    // must be usable as an id in a style sheet, without spaces or dots.
    box->setStyleSheet(QStringLiteral("QFrame#%1{background:rgba(%2,%3,%4,22);border-left:3px solid %5;border-radius:4px;}")
                           .arg(box->objectName())
                           .arg(farbe.red())
                           .arg(farbe.green())
                           .arg(farbe.blue())
                           .arg(farbe.name()));
    auto* s = new QVBoxLayout(box);
    s->setContentsMargins(12, 10, 12, 10);
    s->setSpacing(8);
    for (const QString& a : absaetze) {
        auto* l = textLabel(a, 12.5);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        s->addWidget(l);
    }
    return box;
}

// Replaces the update address for searching and installing from the next check on; a check already
// running keeps its address. Passing nullopt brings updateAdresse() back.
void setEinstellungsUpdateAdresse(std::optional<QString> adresse) { updateAdresseSeam() = std::move(adresse); }

// Replaces the opener for downloads and for the installer; an empty one brings the desktop route
// back. The help pages go through hilfeOeffnen and do not ask for this replacement here.
void setEinstellungsBrowser(Oeffner oeffner) { browserSeam() = std::move(oeffner); }

// The order of the calls is the order in which the sections are handed to the page. Each card is
// built completely before its section is added.
void hilfeSeite(const SeitenBau& b) {
    b.abschnitt(b.w("Hilfe & Einführung", "Help & Intro"), ic::help, hilfeAbschnitt(b));
    b.abschnitt(b.w("Zweckbestimmung & Sicherheit", "Intended use & safety"), ic::shield, zweckKarte(b));
    b.abschnitt(b.w("Diagnose-Protokoll", "Diagnostic log"), ic::receipt_long, diagnoseKarte(b));
    b.abschnitt(QStringLiteral("Info"), ic::info, infoKarte(b));
}

}  // namespace kulisso
