/*
 * Manages the surtitle outputs: opens their windows on the chosen screens, starts an engine for
 * each and passes it its data. Calls of the app arrive over one channel at AusgabeVerwaltung,
 * which keeps the outputs by id; an Ausgang works out from sollOffen, modus and bildschirmId which
 * window it needs. Its content area moves from window to window, so the engine runs on when the
 * kind of window changes. The engine reports over a line of its own, and data are pushed to it
 * once it has called bereit. Screen changes and moves of the main window repeat the placement and
 * report changed states.
 */
#include "ausgabe_verwaltung.h"

#include "kulisso_main.h"
#include "services/uebertitel/spur_datei.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <syslog.h>

#include <cmath>

namespace kulisso {

namespace {

// The first channel joins the app and the manager, the second joins one output and its engine.
// Every output has its own line, so the second name can be the same for all of them.
const QString kAusgabeKanal = QStringLiteral("kulisso/ausgabe");
const QString kFensterKanal = QStringLiteral("kulisso/ausgabe_fenster");

// Arguments that are not a map become an empty one, so the lookups below simply find nothing.
QVariantMap ausgabeArgumente(const QVariant& v) {
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

// Tells a missing or wrongly typed value (nullopt) from an empty text, which is returned as it is.
// Nothing is converted: a number under this key counts as missing.
std::optional<QString> ausgabeText(const QVariantMap& args, const char* schluessel) {
    const QVariant v = args.value(QLatin1String(schluessel));
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

// Accepts whole and floating numbers, since a width may arrive as 1920 or 1920.0; the text "1920"
// gives nullopt, and the caller's default applies.
std::optional<double> ausgabeZahl(const QVariantMap& args, const char* schluessel) {
    const QVariant v = args.value(QLatin1String(schluessel));
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return double(v.toLongLong());
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    return std::nullopt;
}

// Key of the remembered window frame in the settings. Changing the prefix loses the positions
// stored so far.
QString rahmenSchluessel(const QString& id) { return QStringLiteral("KulissoUebertitel-") + id; }

}  // namespace

// ---------------------------------------------------------------------------------------

AusgabeFenster::AusgabeFenster(bool randlos, std::function<void()> schliessenGewuenscht)
    : QWidget(nullptr,
              randlos ? Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus
                      : Qt::Window),
      randlos_(randlos),
      schliessenGewuenscht_(std::move(schliessenGewuenscht)) {
    // The window object survives closing, and Qt does not count it when it looks for the last
    // window whose closing ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Black shows wherever the content has not painted yet.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // The frameless window is the picture for the audience: it takes no keyboard focus from the
    // main window and shows no mouse pointer.
    if (randlos_) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::BlankCursor);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The callback set in fensterFuer clears sollOffen and places again, and that placement does the
// hiding. The window is still visible at that moment, so its frame can be remembered first.
void AusgabeFenster::closeEvent(QCloseEvent* ereignis) {
    // Only hidden: the output, its content and its engine stay for the next opening.
    ereignis->ignore();
    if (schliessenGewuenscht_) schliessenGewuenscht_();
}

// ---------------------------------------------------------------------------------------

Ausgang::Ausgang(QString id_, AusgabeVerwaltung* verwaltung)
    : id(std::move(id_)), verwaltung_(verwaltung), kanal_(kFensterKanal, leitung_.hostSeite),
      flaeche_(std::make_unique<QWidget>()) {
    auto* layout = new QVBoxLayout(flaeche_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    flaeche_->setObjectName(QStringLiteral("ausgabeFlaeche"));
    // The guarded pointer covers a call that comes after the output is gone; it is still answered,
    // with an empty value, so the engine does not wait for a reply.
    kanal_.setzeBehandler([selbst = QPointer<Ausgang>(this)](const KanalAufruf& a, KanalErgebnis e) {
        if (!selbst) {
            e.wert();
            return;
        }
        selbst->behandle(a, e);
    });
}

// The content area is taken out of the window before the window is deleted. As its child it would
// be deleted along with it, and then a second time by the unique_ptr.
Ausgang::~Ausgang() {
    kanal_.setzeBehandler({});
    if (fenster_) {
        flaeche_->setParent(nullptr);
        delete fenster_.data();
    }
}

// Calls from the engine. The reply to bereit carries the last data, which is how anything sent
// before the engine was listening reaches it; without earlier data the reply is empty.
void Ausgang::behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis) {
    if (aufruf.methode == QLatin1String("bereit")) {
        bereit = true;
        if (verwaltung_) verwaltung_->spurMelden(id, QStringLiteral("Fenster meldet sich"));
        ergebnis.wert(letzteDaten ? QVariant(*letzteDaten) : QVariant());
        return;
    }
    if (aufruf.methode == QLatin1String("fehler") || aufruf.methode == QLatin1String("spur")) {
        const QString text = ausgabeText(ausgabeArgumente(aufruf.argumente), "text").value_or(QString());
        if (verwaltung_) {
            if (aufruf.methode == QLatin1String("fehler"))
                verwaltung_->fehlerMelden(id, text);
            else
                verwaltung_->spurMelden(id, text);
        }
        ergebnis.wert();
        return;
    }
    ergebnis.nichtImplementiert();
}

// Brings the window in line with the wanted state and returns the status for the app: geschlossen,
// fenster, sichtbar, ausweich or wartet. It may be called at any time, and repeated calls with
// nothing changed give the same result.
QString Ausgang::platzieren() {
    if (!sollOffen) {
        if (fenster_) {
            rahmenMerken();
            fenster_->hide();
        }
        return QStringLiteral("geschlossen");
    }
    if (modus == QLatin1String("fenster")) {
        zeigeAlsFenster();
        return QStringLiteral("fenster");
    }
    QScreen* ziel = verwaltung_ ? verwaltung_->bildschirm(bildschirmId) : nullptr;
    if (ziel) {
        QScreen* haupt = verwaltung_->hauptBildschirm();
        // A full-screen output would cover the main window if both were on one screen, so it falls
        // back to a framed window there. Moving the main window to another screen triggers a new
        // placement, which can then go full screen.
        if (haupt && AusgabeVerwaltung::kennung(haupt) == AusgabeVerwaltung::kennung(ziel)) {
            zeigeAlsFenster();
            return QStringLiteral("ausweich");
        }
        AusgabeFenster* w = fensterFuer(true);
        // Without a frame too: the window lists of the show computer tell it by its title.
        w->setWindowTitle(fensterTitel());
        w->setScreen(ziel);
        w->setGeometry(ziel->geometry());
        // A window that was never shown may have no native handle yet; setScreen on the widget
        // covers that case.
        if (w->windowHandle()) w->windowHandle()->setScreen(ziel);
        w->showFullScreen();
        w->raise();
        return QStringLiteral("sichtbar");
    }
    // The chosen screen is not connected, or none was named. sollOffen stays true, so the output
    // appears by itself when a screen with that id is added.
    if (fenster_) {
        rahmenMerken();
        fenster_->hide();
    }
    return QStringLiteral("wartet");
}

// Reports a status only when it differs from the last one, so repeated screen signals do not flood
// the app. The first status counts as a change.
QString Ausgang::anwenden(bool melden) {
    const QString status = platzieren();
    if (melden && verwaltung_ && (!letzterStatus || *letzterStatus != status)) verwaltung_->statusMelden(id, status);
    letzterStatus = status;
    return status;
}

QString Ausgang::fensterTitel() const {
    return titel.isEmpty() ? QStringLiteral("Kulisso") : QStringLiteral("Kulisso · ") + titel;
}

void Ausgang::zeigeAlsFenster() {
    // Has to be read before fensterFuer, which may replace the window. For a framed window that is
    // already there the size and position stay as the user left them.
    const bool neu = !fenster_ || fenster_->randlos();
    AusgabeFenster* w = fensterFuer(false);
    w->setWindowTitle(fensterTitel());
    if (neu) {
        // Qt locks no aspect ratio; the picture letterboxes itself inside any frame.
        QSettings einstellungen;
        const QByteArray gemerkt = einstellungen.value(rahmenSchluessel(id)).toByteArray();
        if (gemerkt.isEmpty() || !w->restoreGeometry(gemerkt)) {
            // Without a usable stored frame the window is 960 wide and as high as the picture's
            // ratio asks: 1080 / 1920 * 960 = 540. The lower bounds keep a width of 0 from
            // dividing by zero and the height at 1 or more.
            const int hoehe = int(std::lround(bildHoehe / std::max(1.0, bildBreite) * 960));
            w->resize(960, std::max(1, hoehe));
            QScreen* s = verwaltung_ ? verwaltung_->hauptBildschirm() : nullptr;
            if (!s) s = QGuiApplication::primaryScreen();
            if (s) w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
        }
    }
    if (!w->isVisible()) w->show();
}

// Returns the present window if it is of the right kind, otherwise swaps it. The content area
// moves into the new window before the engine is started, so the engine finds its surface in
// place.
AusgabeFenster* Ausgang::fensterFuer(bool randlos) {
    if (fenster_ && fenster_->randlos() == randlos) return fenster_;
    fensterAbgeben();
    auto* w = new AusgabeFenster(randlos, [selbst = QPointer<Ausgang>(this)] {
        if (!selbst) return;
        selbst->sollOffen = false;
        selbst->anwenden(true);
    });
    w->setObjectName(QStringLiteral("ausgabeFenster-") + id);
    w->layout()->addWidget(flaeche_.get());
    // Qt hides a widget when its parent changes, so it has to be shown again after the move.
    flaeche_->show();
    fenster_ = w;
    startenFallsNoetig();
    return w;
}

// Gives up the window but keeps the content area. Detaching it before deleteLater matters, since
// the window would otherwise take the engine's surface with it.
void Ausgang::fensterAbgeben() {
    if (!fenster_) return;
    rahmenMerken();
    fenster_->hide();
    flaeche_->setParent(nullptr);
    fenster_->deleteLater();
    fenster_ = nullptr;
}

// Has to run before the window is hidden: a hidden window is not stored, and neither is a
// full-screen one, whose geometry belongs to the screen.
void Ausgang::rahmenMerken() {
    if (fenster_ && !fenster_->randlos() && fenster_->isVisible())
        QSettings().setValue(rahmenSchluessel(id), fenster_->saveGeometry());
}

// Starts the engine at most once per output. The flag is set before the attempt, so a failed start
// is reported and not tried again for this output; after entfernen a new output begins afresh.
void Ausgang::startenFallsNoetig() {
    if (gestartetVersucht) return;
    gestartetVersucht = true;
    bool ok = false;
    if (verwaltung_ && verwaltung_->einstieg()) ok = verwaltung_->einstieg()(leitung_.appSeite, *flaeche_);
    if (verwaltung_) {
        verwaltung_->spurMelden(id, QStringLiteral("Engine gestartet: ") +
                                        (ok ? QStringLiteral("true") : QStringLiteral("false")));
        if (!ok) verwaltung_->fehlerMelden(id, QStringLiteral("engine-startet-nicht"));
    }
    const int frist = verwaltung_ ? verwaltung_->bereitFristMs : 5000;
    // The timer is bound to this object and lapses with it. An output closed in the meantime
    // raises no error, even if its engine never called.
    QTimer::singleShot(frist, this, [this] {
        if (!bereit && sollOffen && verwaltung_) verwaltung_->fehlerMelden(id, QStringLiteral("bild-meldet-sich-nicht"));
    });
}

// Keeps just the newest data. Before bereit nothing is sent: of two texts sent early, the engine
// gets the second in the reply to its bereit call.
void Ausgang::senden(const QString& daten) {
    letzteDaten = daten;
    if (bereit) kanal_.rufe(QStringLiteral("daten"), daten);
}

// Closes without telling the app. Setting letzterStatus keeps a later placement from reporting the
// same state.
void Ausgang::verbergen() {
    sollOffen = false;
    if (fenster_) {
        rahmenMerken();
        fenster_->hide();
    }
    letzterStatus = QStringLiteral("geschlossen");
}

// Ends window and engine at once, while the object itself may live on until deleteLater takes
// effect. The handler goes first, so no call from the engine arrives during the teardown.
void Ausgang::beenden() {
    verbergen();
    kanal_.setzeBehandler({});
    if (fenster_) {
        flaeche_->setParent(nullptr);
        delete fenster_.data();
    }
    // The engine's widgets go with the content area.
    flaeche_.reset();
}

// ---------------------------------------------------------------------------------------

AusgabeVerwaltung& AusgabeVerwaltung::shared() {
    // Never destroyed: the channel's handler may still be asked while the process ends.
    static auto* instanz = new AusgabeVerwaltung;
    return *instanz;
}

AusgabeVerwaltung::AusgabeVerwaltung(QObject* parent)
    : QObject(parent), einstieg_([](Bote& bote, QWidget& flaeche) { return uebertitelAusgabe(bote, flaeche); }) {
    // openlog keeps the pointer to the name, so it has to be a string that lasts, as a literal
    // does.
    openlog("kulisso", LOG_PID, LOG_USER);
}

// The handler is removed before the outputs are deleted, so that no call can reach a deleted one.
AusgabeVerwaltung::~AusgabeVerwaltung() {
    kanal_.setzeBehandler({});
    qDeleteAll(ausgaenge_);
}

void AusgabeVerwaltung::einrichten(Bote& bote, QWidget* haupt) {
    haupt_ = haupt;
    kanal_ = Kanal(kAusgabeKanal, bote);
    kanal_.setzeBehandler([selbst = QPointer<AusgabeVerwaltung>(this)](const KanalAufruf& a, KanalErgebnis e) {
        if (!selbst) {
            e.wert();
            return;
        }
        selbst->behandle(a, e);
    });
    if (haupt) haupt->installEventFilter(this);
    // The native window may not exist yet; eventFilter then makes this connection when the main
    // window is shown.
    if (haupt && haupt->windowHandle())
        connect(haupt->windowHandle(), &QWindow::screenChanged, this, &AusgabeVerwaltung::hauptfensterBewegt,
                Qt::UniqueConnection);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        bildschirmBeobachten(s);
        bildschirmeGeaendert();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen*) {
        // The screen is still listed while this signal runs; place once it is gone.
        QMetaObject::invokeMethod(this, &AusgabeVerwaltung::bildschirmeGeaendert, Qt::QueuedConnection);
    });
    // screenAdded is not sent for screens that are already connected, so they are watched from
    // here.
    for (QScreen* s : QGuiApplication::screens()) bildschirmBeobachten(s);
}

void AusgabeVerwaltung::bildschirmBeobachten(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &AusgabeVerwaltung::bildschirmeGeaendert,
            Qt::UniqueConnection);
}

// Show can come many times, and the unique connection keeps one screen change from placing the
// outputs repeatedly. The event is passed on in every case.
bool AusgabeVerwaltung::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == haupt_) {
        if (ereignis->type() == QEvent::Show && haupt_->windowHandle())
            connect(haupt_->windowHandle(), &QWindow::screenChanged, this, &AusgabeVerwaltung::hauptfensterBewegt,
                    Qt::UniqueConnection);
        else if (ereignis->type() == QEvent::Close)
            hauptfensterSchliesst();
    }
    return QObject::eventFilter(objekt, ereignis);
}

// The id by which the app names a screen. Best is the serial number, which stays the same on
// another connector; next the name, if just one screen has it; last the position in the list. Two
// screens without serial numbers that share a name become, say, display-1 and display-2, and these
// ids can shift when screens come or go.
QString AusgabeVerwaltung::kennung(const QScreen* screen) {
    if (!screen) return {};
    if (!screen->serialNumber().isEmpty())
        return QStringList{screen->manufacturer(), screen->model(), screen->serialNumber()}.join(QLatin1Char(' '));
    const QList<QScreen*> alle = QGuiApplication::screens();
    int gleich = 0;
    for (const QScreen* s : alle)
        if (s->name() == screen->name()) ++gleich;
    if (gleich == 1 && !screen->name().isEmpty()) return screen->name();
    return QStringLiteral("display-") + QString::number(alle.indexOf(const_cast<QScreen*>(screen)) + 1);
}

QScreen* AusgabeVerwaltung::bildschirm(const std::optional<QString>& gesucht) const {
    if (!gesucht) return nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (kennung(s) == *gesucht) return s;
    return nullptr;
}

// Null while the main window is hidden. An output then has nothing to avoid and may go full screen
// on any screen.
QScreen* AusgabeVerwaltung::hauptBildschirm() const {
    if (!haupt_ || !haupt_->isVisible()) return nullptr;
    return haupt_->screen();
}

QVariantList AusgabeVerwaltung::bildschirmListe() const {
    const QScreen* haupt = hauptBildschirm();
    const QString hauptId = haupt ? kennung(haupt) : QString();
    QVariantList liste;
    const QList<QScreen*> alle = QGuiApplication::screens();
    for (int i = 0; i < alle.size(); ++i) {
        const QScreen* s = alle[i];
        const QString id = kennung(s);
        const qreal dpr = s->devicePixelRatio();
        QVariantMap eintrag;
        eintrag.insert(QStringLiteral("id"), id);
        eintrag.insert(QStringLiteral("name"), s->name());
        // Qt gives the geometry in scaled units: 1280 wide at a factor of 1.5 is reported as 1920
        // pixels.
        eintrag.insert(QStringLiteral("pixelBreite"), qlonglong(std::lround(s->geometry().width() * dpr)));
        eintrag.insert(QStringLiteral("pixelHoehe"), qlonglong(std::lround(s->geometry().height() * dpr)));
        eintrag.insert(QStringLiteral("skalierung"), double(dpr));
        // haupt marks the desktop's primary screen, mitKulisso the one that shows the main window;
        // they can differ.
        eintrag.insert(QStringLiteral("haupt"), s == QGuiApplication::primaryScreen());
        eintrag.insert(QStringLiteral("mitKulisso"), haupt != nullptr && hauptId == id);
        liste << eintrag;
    }
    return liste;
}

// Calls from the app. An unknown output is no error except where it is created: schliessen,
// entfernen and senden then do nothing and still answer, and istBereit answers false.
void AusgabeVerwaltung::behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis) {
    const QVariantMap args = ausgabeArgumente(aufruf.argumente);
    const QString& m = aufruf.methode;
    const std::optional<QString> id = ausgabeText(args, "ausgang");
    Ausgang* a = id ? ausgaenge_.value(*id) : nullptr;
    if (m == QLatin1String("bildschirme")) {
        ergebnis.wert(bildschirmListe());
    } else if (m == QLatin1String("schriftarten")) {
        ergebnis.wert(QFontDatabase::families());
    } else if (m == QLatin1String("oeffnen")) {
        if (!id) {
            ergebnis.fehler(QStringLiteral("argument"), QStringLiteral("ausgang fehlt"));
            return;
        }
        // Opening an existing output again updates its settings and keeps its engine and its last
        // data.
        if (!a) {
            a = new Ausgang(*id, this);
            ausgaenge_.insert(*id, a);
        }
        a->bildschirmId = ausgabeText(args, "bildschirm");
        a->modus = ausgabeText(args, "modus").value_or(QStringLiteral("vollbild"));
        a->titel = ausgabeText(args, "titel").value_or(QString());
        a->bildBreite = ausgabeZahl(args, "bildBreite").value_or(1920);
        a->bildHoehe = ausgabeZahl(args, "bildHoehe").value_or(1080);
        a->sollOffen = true;
        // The status goes back in the reply, so it is stored without being reported a second time.
        const QString status = a->platzieren();
        a->letzterStatus = status;
        ergebnis.wert(status);
    } else if (m == QLatin1String("schliessen")) {
        if (a) {
            a->sollOffen = false;
            a->letzterStatus = a->platzieren();
        }
        ergebnis.wert();
    } else if (m == QLatin1String("entfernen")) {
        if (a) {
            // Taken out of the table first, so a later oeffnen with the same id makes a new output
            // instead of finding the one being torn down.
            ausgaenge_.remove(*id);
            a->beenden();
            a->deleteLater();
        }
        ergebnis.wert();
    } else if (m == QLatin1String("senden")) {
        if (const auto daten = ausgabeText(args, "daten"); a && daten) a->senden(*daten);
        ergebnis.wert();
    } else if (m == QLatin1String("istBereit")) {
        ergebnis.wert(a != nullptr && a->bereit);
    } else {
        ergebnis.nichtImplementiert();
    }
}

void AusgabeVerwaltung::statusMelden(const QString& id, const QString& status) {
    if (kanal_.gebunden())
        kanal_.rufe(QStringLiteral("ausgangStatus"), QVariantMap{{QStringLiteral("ausgang"), id},
                                                                {QStringLiteral("status"), status}});
}

void AusgabeVerwaltung::fehlerMelden(const QString& id, const QString& text) {
    if (kanal_.gebunden())
        kanal_.rufe(QStringLiteral("fehler"), QVariantMap{{QStringLiteral("ausgang"), id}, {QStringLiteral("text"), text}});
}

// Goes to the system log and to spurAnhaengen even when no channel is bound; only the message to
// the app depends on that.
void AusgabeVerwaltung::spurMelden(const QString& id, const QString& text) {
    syslog(LOG_NOTICE, "Kulisso Übertitel-Ausgang %s: %s", id.toUtf8().constData(), text.toUtf8().constData());
    spurAnhaengen(id + QStringLiteral(": ") + text);
    if (kanal_.gebunden())
        kanal_.rufe(QStringLiteral("spur"), QVariantMap{{QStringLiteral("ausgang"), id}, {QStringLiteral("text"), text}});
}

// With nurGewollte closed outputs are skipped. The app is told in both cases, as its list of
// screens, including mitKulisso, may have changed.
void AusgabeVerwaltung::neuPlatzieren(bool nurGewollte) {
    for (Ausgang* a : std::as_const(ausgaenge_)) {
        if (nurGewollte && !a->sollOffen) continue;
        a->anwenden(true);
    }
    if (kanal_.gebunden()) kanal_.rufe(QStringLiteral("bildschirmeGeaendert"), QVariant());
}

void AusgabeVerwaltung::bildschirmeGeaendert() { neuPlatzieren(false); }

void AusgabeVerwaltung::hauptfensterBewegt() { neuPlatzieren(true); }

void AusgabeVerwaltung::hauptfensterSchliesst() {
    // Output windows would keep the program alive after its main window.
    for (Ausgang* a : std::as_const(ausgaenge_)) {
        // Comes before close, whose callback then finds the status geschlossen already stored and
        // reports nothing.
        a->verbergen();
        if (a->fenster()) a->fenster()->close();
    }
}

}  // namespace kulisso
