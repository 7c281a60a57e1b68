// The MIDI remote card (GO, back and page turns learnt from a footswitch or pad) and the
// time code card (off, master, chase) of the show-control page.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "services/showcontrol/midi_in.h"
#include "services/showcontrol/midi_out.h"
#include "services/timecode/timecode_service.h"
#include "views/stil/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace kulisso {

namespace {

// Builds two settings cards whose widgets are thrown up anew by a build function and then kept
// current by a refresh. Each build collects small update functions in a list called werte, and the
// refresh hook runs them in order, so widgets read their values from the app state or the time
// code service instead of keeping their own. User input goes the other way, through setters on the
// same state or service. Device names arrive through callbacks into a shared list that outlives a
// single build. The remote card adds a learn mode, where one incoming MIDI key is bound to the
// action whose button was pressed.
struct RemoteAktion {
    const char* key;
    const char* de;
    const char* en;
};

// The list is created on the first call and handed out by reference afterwards. Its order is the
// order of the rows on the card. Each key is used both as the key into the stored mapping and as
// the tail of the row's object names, so changing one orphans mappings stored under it.
const QList<RemoteAktion>& remoteAktionen() {
    static const QList<RemoteAktion> a{{"go", "GO · nächster Cue", "GO · next cue"},
                                       {"back", "Zurück", "Back"},
                                       {"pageNext", "Nächste Seite", "Next page"},
                                       {"pagePrev", "Vorherige Seite", "Previous page"}};
    return a;
}

// The learn mark and subscription of the remote card; they go with the card.
class Lernen : public QObject {
public:
    using QObject::QObject;
    // Cutting the subscription here, before the members are destroyed, means no late MIDI key can
    // reach the slot and read an aktion that no longer exists. Disconnecting an empty or already
    // cut connection does nothing.
    ~Lernen() override { QObject::disconnect(abo); }
    // Key of the action waiting for a MIDI key, for example "back". Empty means that no row is
    // learning, and since there is one field for the whole card, at most one row can wait.
    QString aktion;
    // The subscription that belongs to aktion. It is replaced by every press on a learn button and
    // cut by the first key that arrives.
    QMetaObject::Connection abo;
};

// The object name goes on the outer frame, not on the content, so a search by that name finds the
// whole card.
QWidget* rahmen(QWidget* inhalt, const QString& name) {
    auto* k = new EinstellungsKarte(inhalt);
    k->setObjectName(name);
    return k;
}

}  // namespace

// Only the first letter decides, and it is case-sensitive: "n60" becomes "Note 60" and "c64"
// becomes "CC 64". Anything else, an empty key included, comes back unchanged.
QString midiTasteLabel(const QString& key) {
    if (key.startsWith(QLatin1Char('n'))) return QStringLiteral("Note ") + key.mid(1);
    if (key.startsWith(QLatin1Char('c'))) return QStringLiteral("CC ") + key.mid(1);
    return key;
}

// The string given first to the part differs between remote on and off, which is exactly where the
// built widgets differ. The lambdas hold the app state by reference, so it must outlive the card.
QWidget* midiRemoteKarte(const SeitenBau& b) {
    AppState& state = b.state;
    // Shared between the builds and the device callbacks. A callback that arrives late still has a
    // list to write to, even if the card has gone by then.
    auto geraete = std::make_shared<QStringList>();
    auto* teil = b.teil(
        [&state] { return state.midiCtrlEnabled ? QStringLiteral("an") : QStringLiteral("aus"); },
        [b, &state, geraete](EinstellungsTeil& t, QVBoxLayout* ts) {
            // The learn state lives on the part, so a rebuild of the card keeps it.
            auto* lernen = static_cast<Lernen*>(t.findChild<QObject*>(QStringLiteral("midi-lernen-zustand"), Qt::FindDirectChildrenOnly));
            // Lernen has no meta-object of its own, so it is looked up as a plain QObject by name
            // and then cast. The cast holds only as long as no other direct child of the part
            // carries this name.
            if (!lernen) {
                lernen = new Lernen(&t);
                lernen->setObjectName(QStringLiteral("midi-lernen-zustand"));
            }
            // The device list may be delivered after the part was deleted; the guarded pointer
            // then reads as null and the refresh is skipped.
            QPointer<EinstellungsTeil> tp(&t);
            // Both ways of loading end in fertig. A reload delivers device records, from which
            // only the names are taken, while the ordinary request already delivers names.
            const auto laden = [&state, geraete, tp](bool neu) {
                // The list is stored before the refresh, because the update functions read it
                // during that refresh. In the reverse order the drop-down would show the previous
                // devices.
                const auto fertig = [geraete, tp](const QStringList& l) {
                    *geraete = l;
                    if (tp) tp->auffrischen();
                };
                if (neu)
                    MidiEingaenge::neuLaden([fertig](QList<MidiGeraet> l) {
                        QStringList n;
                        for (const MidiGeraet& g : l) n << g.name;
                        fertig(n);
                    });
                else
                    state.midiInputs(fertig);
            };
            // Only the first build requests the devices. Switching the remote off and on builds
            // the card again but goes on using the shared list, until the reload button asks for a
            // new one.
            if (t.bauten() == 0) laden(false);

            auto* inhalt = new QWidget;
            auto* s = new QVBoxLayout(inhalt);
            s->setContentsMargins(0, 0, 0, 0);
            auto* kopf = kartenKopf(ic::piano, einstellungsAkzent(), b.w("GO per MIDI fernsteuern", "Remote-control GO via MIDI"),
                                    b.w("Fußschalter / Pad steuert GO, Zurück und Seitenwechsel in der Vorstellung. Zeigt MIDI-Eingänge dieses Computers.",
                                        "Footswitch / pad controls GO, back and page turns in the show. Shows this computer's MIDI inputs."));
            auto* schalter = new Schalter(einstellungsAkzent());
            schalter->setObjectName(QStringLiteral("midi-remote-schalter"));
            // The switch only passes the wish on to the state. What it displays is set from the
            // state in the refresh hook below.
            QObject::connect(schalter, &QAbstractButton::toggled, schalter, [&state](bool an) { state.setMidiCtrlEnabled(an); });
            kopf->addWidget(schalter, 0, Qt::AlignTop);
            s->addLayout(kopf);
            // One function per widget group of this build. They hold plain pointers to these
            // widgets, so the list belongs to this build alone and a new build starts with an
            // empty one.
            QList<std::function<void()>> werte;
            // With the remote off, the card consists of its head and switch only, and werte stays
            // empty.
            if (state.midiCtrlEnabled) {
                auto* eingang = new QHBoxLayout;
                auto* el = textLabel(b.w("Eingang", "Input"), 12);
                el->setFixedWidth(90);
                eingang->addWidget(el);
                // Starts without entries; the update function below fills it from the shared list,
                // so a list that arrives later needs no new build.
                auto* auswahl = new EinstellungsAuswahl({}, [&state](const QString& n) { state.setMidiCtrlPort(n); });
                auswahl->setObjectName(QStringLiteral("midi-remote-eingang"));
                eingang->addWidget(auswahl, 1);
                auto* neu = new QToolButton;
                neu->setObjectName(QStringLiteral("midi-remote-neu-laden"));
                neu->setText(iconText(ic::refresh));
                neu->setFont(iconSchrift(18));
                neu->setToolTip(b.w("Geräte neu laden", "Reload devices"));
                QObject::connect(neu, &QToolButton::clicked, neu, [laden] { laden(true); });
                eingang->addWidget(neu);
                s->addLayout(eingang);
                // Whether the remote really listens: a listed device is not yet a
                // connected one.
                auto* verbindung = textLabel({}, 12);
                verbindung->setObjectName(QStringLiteral("midi-remote-verbindung"));
                verbindung->setWordWrap(true);
                s->addWidget(verbindung);
                // The entries are set before the choice, so that the stored port is looked for
                // among the current devices. The text passed with it depends on the port: none
                // stored gives the prompt to pick a device, while a stored "Pad" gives "Pad
                // (offline)".
                werte.append([b, &state, geraete, auswahl, verbindung] {
                    EinstellungsAuswahl::Eintraege e;
                    for (const QString& n : *geraete) e.append({n, n});
                    auswahl->setEintraege(e);
                    auswahl->zeigenOderHinweis(state.midiCtrlPort, state.midiCtrlPort.isEmpty()
                                                                      ? b.w("MIDI-Gerät…", "MIDI device…")
                                                                      : state.midiCtrlPort + QStringLiteral(" (offline)"));
                    // Three conditions in this order: an input object exists, a port is chosen,
                    // and the open device is that port. Without the middle one, an input with no
                    // device and an empty port would compare equal and count as connected.
                    const bool hoert = state.midiIn && !state.midiCtrlPort.isEmpty() && state.midiIn->geraet() == state.midiCtrlPort;
                    // With no port chosen there is no connection to report, so the line is hidden
                    // whatever text it is given below.
                    verbindung->setVisible(!state.midiCtrlPort.isEmpty());
                    // A palette is changed on a copy and has to be set back on the label to take
                    // effect.
                    QPalette pal = verbindung->palette();
                    if (hoert) {
                        verbindung->setText(b.w("● verbunden", "● connected"));
                        pal.setColor(QPalette::WindowText, QColor(0x2E, 0x7D, 0x32));
                    } else if (state.midiCtrlFehler) {
                        // The error text is read only in this branch, after the check that there
                        // is one. A working connection takes precedence, so an error still held
                        // from before is not shown then.
                        verbindung->setText(b.w("nicht verbunden: ", "not connected: ") + *state.midiCtrlFehler);
                        pal.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
                    } else {
                        verbindung->setText(b.w("nicht verbunden", "not connected"));
                        pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
                    }
                    verbindung->setPalette(pal);
                });
                // Each action gets a row with its own update function. The row's widgets are named
                // after the key, as in "midi-zelle-go" and "midi-lernen-go".
                for (const RemoteAktion& a : remoteAktionen()) {
                    const QString key = QString::fromLatin1(a.key);
                    auto* z = new QHBoxLayout;
                    auto* label = textLabel(b.w(a.de, a.en), 13);
                    label->setFixedWidth(150);
                    z->addWidget(label);
                    auto* zelle = new QLabel;
                    zelle->setObjectName(QStringLiteral("midi-zelle-") + key);
                    zelle->setFixedWidth(90);
                    zelle->setAlignment(Qt::AlignCenter);
                    z->addWidget(zelle);
                    auto* knopf = new QPushButton;
                    knopf->setObjectName(QStringLiteral("midi-lernen-") + key);
                    knopf->setCursor(Qt::PointingHandCursor);
                    QPointer<EinstellungsTeil> tp2(&t);
                    // Starts learning for this row. The mark is set before the refresh, so this
                    // row shows that it waits and a row that was waiting before falls back to its
                    // mapping. Pressing the same button again simply starts the wait over.
                    QObject::connect(knopf, &QPushButton::clicked, knopf, [&state, lernen, key, tp2] {
                        // A learn still waiting ends without binding.
                        QObject::disconnect(lernen->abo);
                        lernen->aktion = key;
                        if (tp2) tp2->auffrischen();
                        // Listens for a single key. If "back" is waiting and "c64" arrives, the
                        // mapping of "back" is set to "c64" and its cell reads "CC 64". The learn
                        // object is the receiver, so the subscription does not depend on the
                        // button that started it.
                        lernen->abo = QObject::connect(&state, &AppState::midiLearnStream, lernen,
                                                       [&state, lernen, tp2](const QString& taste) {
                                                           // Copied first, because the mark is cleared before
                                                           // the mapping is stored. Otherwise the key would be
                                                           // stored under an empty action. Clearing early also
                                                           // means that a refresh set off by the setter finds
                                                           // no row waiting.
                                                           const QString aktion = lernen->aktion;
                                                           QObject::disconnect(lernen->abo);
                                                           lernen->aktion.clear();
                                                           state.setMidiCtrlMapping(aktion, taste);
                                                           if (tp2) tp2->auffrischen();
                                                       });
                    });
                    z->addWidget(knopf);
                    auto* loeschen = new QToolButton;
                    loeschen->setObjectName(QStringLiteral("midi-loeschen-") + key);
                    loeschen->setText(iconText(ic::close));
                    loeschen->setFont(iconSchrift(14));
                    loeschen->setToolTip(b.w("Zuordnung löschen", "Delete mapping"));
                    // An empty string stands for "no mapping". The row treats it just like an
                    // action that is missing from the map.
                    QObject::connect(loeschen, &QToolButton::clicked, loeschen,
                                     [&state, key] { state.setMidiCtrlMapping(key, QString()); });
                    z->addWidget(loeschen);
                    z->addStretch(1);
                    s->addLayout(z);
                    // Waiting comes before the stored mapping, so a row that is being learnt again
                    // shows the prompt and not its old key. An action without an entry yields an
                    // empty string from the map and shows the dash.
                    werte.append([b, &state, lernen, key, zelle, knopf, loeschen] {
                        const bool lernt = lernen->aktion == key;
                        const QString taste = state.midiCtrlMap.value(key);
                        QPalette pal = zelle->palette();
                        if (lernt) {
                            zelle->setText(b.w("drücke…", "press…"));
                            pal.setColor(QPalette::WindowText, einstellungsAkzent());
                        } else if (taste.isEmpty()) {
                            zelle->setText(QStringLiteral("—"));
                            pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
                        } else {
                            zelle->setText(midiTasteLabel(taste));
                            pal.setColor(QPalette::WindowText, AppTheme::aktuell().text);
                        }
                        zelle->setPalette(pal);
                        knopf->setText(lernt ? QStringLiteral("warte…") : QStringLiteral("Lernen"));
                        knopf->setStyleSheet(lernt ? QStringLiteral("QPushButton{color:%1;}").arg(einstellungsAkzent().name())
                                                   : QString());
                        // Depends on the mapping alone, so an existing key can still be deleted
                        // while the row waits for a new one.
                        loeschen->setVisible(!taste.isEmpty());
                    });
                }
            }
            ts->addWidget(rahmen(inhalt, QStringLiteral("midi-remote-karte")));
            // The update list is copied into the hook here, so a function appended after this
            // point would not run.
            t.beimAuffrischen([&state, schalter, werte] {
                schalter->zeigen(state.midiCtrlEnabled);
                for (const auto& f : werte) f();
            });
        });
    return teil;
}

// Returns an empty widget when there is no time code service, so the caller has something to lay
// out in either case. Otherwise the part's string is the mode as a number, since the mode decides
// which rows exist; it is empty once the service has gone.
QWidget* timecodeKarte(const SeitenBau& b) {
    TimecodeService* tc = TimecodeService::von(b.kontext);
    if (!tc) return new QWidget;
    // The lambdas keep this guarded pointer and not the plain one, as clicks and device callbacks
    // may come after the service was deleted.
    QPointer<TimecodeService> tcp(tc);
    // Holds inputs or outputs, depending on the mode at the time of loading, and is replaced as a
    // whole by each load.
    auto geraete = std::make_shared<QStringList>();
    // Not one of the screen's parts: it follows the time code service, not the state.
    auto* teil = new EinstellungsTeil(
        [tcp] { return tcp ? QString::number(int(tcp->mode)) : QString(); },
        [b, tcp, geraete](EinstellungsTeil& t, QVBoxLayout* ts) {
            if (!tcp) return;
            // This reference serves the build itself. Lambdas that run later go through tcp,
            // except where they take a reference of their own.
            TimecodeService& tc = *tcp;
            QPointer<EinstellungsTeil> tp(&t);
            // A build shows the shared list as last read; "Geräte neu laden" reads the ports
            // afresh, so a device plugged in after the start appears.
            const auto laden = [tcp, geraete, tp](bool neu) {
                if (!tcp) return;
                const auto fertig = [geraete, tp](const QStringList& l) {
                    *geraete = l;
                    if (tp) tp->auffrischen();
                };
                const auto gelesen = [fertig](const QList<MidiGeraet>& l) {
                    QStringList n;
                    for (const MidiGeraet& g : l) n << g.name;
                    fertig(n);
                };
                // Chase listens, so it needs the inputs; master and off get the outputs. The mode
                // is read at each call, so a reload in chase asks MidiEingaenge for fresh devices,
                // while a plain load in master asks MidiGeraete for names.
                const bool eingaenge = tcp->mode == TcMode::chase;
                if (neu && eingaenge) MidiEingaenge::neuLaden(gelesen);
                else if (neu) MidiGeraete::neuLaden(gelesen);
                else if (eingaenge) MidiEingaenge::namen(fertig);
                else MidiGeraete::namen(fertig);
            };
            // Runs on every build, unlike on the remote card, because a change of mode can swap
            // the list between inputs and outputs.
            laden(false);

            auto* inhalt = new QWidget;
            auto* s = new QVBoxLayout(inhalt);
            s->setContentsMargins(0, 0, 0, 0);
            s->addLayout(kartenKopf(ic::schedule, einstellungsAkzent(), QStringLiteral("Timecode (MTC)"),
                                    b.w("Zeitcode über MIDI senden (Master) oder einer externen Uhr folgen (Chase).",
                                        "Send timecode over MIDI (master) or follow an external clock (chase).")));

            auto* modi = new QHBoxLayout;
            // Keeps each button with its mode, so that the update function can tell which one to
            // mark.
            QList<QPair<QPushButton*, TcMode>> modusKnoepfe;
            for (const auto& [modus, de, en, name] :
                 QList<std::tuple<TcMode, const char*, const char*, const char*>>{
                     {TcMode::off, "Aus", "Off", "tc-aus"},
                     {TcMode::master, "Master (senden)", "Master (send)", "tc-master"},
                     {TcMode::chase, "Chase (folgen)", "Chase (follow)", "tc-chase"}}) {
                auto* k = new QPushButton(b.w(de, en));
                k->setObjectName(QString::fromLatin1(name));
                k->setCheckable(true);
                k->setCursor(Qt::PointingHandCursor);
                // The mode is copied into the lambda under a new name, since a plain capture of a
                // structured binding is not allowed before C++20.
                QObject::connect(k, &QPushButton::clicked, k, [tcp, m = modus] {
                    if (tcp) tcp->setMode(m);
                });
                modi->addWidget(k, 1);
                modusKnoepfe.append({k, modus});
            }
            s->addLayout(modi);

            QList<std::function<void()>> werte;
            // The marked button follows from the service's mode and not from the last click, so a
            // change of mode made elsewhere shows here as well.
            werte.append([tcp, modusKnoepfe] {
                for (const auto& [k, m] : modusKnoepfe) {
                    const bool an = tcp->mode == m;
                    // Keeps setChecked from emitting toggled while the display merely follows the
                    // service.
                    const QSignalBlocker sb(k);
                    k->setChecked(an);
                    k->setStyleSheet(an ? QStringLiteral("QPushButton{background:%1;color:white;border-radius:8px;padding:6px;}")
                                              .arg(einstellungsAkzent().name())
                                        : QStringLiteral("QPushButton{border-radius:8px;padding:6px;}"));
                }
            });
            // With time code off, the card ends after the mode buttons; clock, device and
            // transport rows exist only in master and chase.
            if (tc.mode != TcMode::off) {
                auto* zeit = new QHBoxLayout;
                auto* uhr = textLabel({}, 26, QFont::Bold);
                uhr->setObjectName(QStringLiteral("tc-zeit"));
                QFont f = uhr->font();
                // Only the family changes, size and weight stay. Digits of equal width keep the
                // running time from shifting sideways.
                f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
                uhr->setFont(f);
                uhr->setWordWrap(false);
                zeit->addWidget(uhr);
                auto* chip = textLabel({}, 12, QFont::DemiBold);
                chip->setObjectName(QStringLiteral("tc-chip"));
                chip->setWordWrap(false);
                zeit->addWidget(chip);
                zeit->addStretch(1);
                s->addLayout(zeit);
                // Captures by reference, so it may be called only during this build and must not
                // be stored.
                const auto reihe = [&](const QString& label, QWidget* control) {
                    auto* r = new QHBoxLayout;
                    auto* l = textLabel(label, 12);
                    l->setFixedWidth(120);
                    r->addWidget(l);
                    r->addWidget(control, 1);
                    s->addLayout(r);
                };
                // Fixed for the life of this build and copied into the lambdas. That works because
                // the mode is part of the string that identifies the build, so the other mode gets
                // widgets of its own.
                const bool master = tc.mode == TcMode::master;
                auto* geraet = new EinstellungsAuswahl({}, [tcp, master](const QString& v) {
                    if (!tcp) return;
                    const QString name = v == QLatin1String("\x01") ? QString() : v;
                    if (master) tcp->setOutDevice(name);
                    else tcp->setInDevice(name);
                });
                geraet->setObjectName(QStringLiteral("tc-geraet"));
                reihe(master ? b.w("MIDI-Ausgang", "MIDI output") : b.w("MIDI-Eingang", "MIDI input"), geraet);
                werte.append([b, tcp, geraete, geraet, master] {
                    // The empty name stands first, as "no device"; the drop-down keeps a
                    // non-empty value for it.
                    EinstellungsAuswahl::Eintraege e{{QStringLiteral("\x01"), b.w("kein Gerät", "no device")}};
                    for (const QString& n : *geraete) e.append({n, n});
                    geraet->setEintraege(e);
                    const QString g = master ? tcp->outDevice : tcp->inDevice;
                    // A stored device that is not in the current list is also displayed as "no
                    // device".
                    geraet->zeigen(geraete->contains(g) ? g : QStringLiteral("\x01"));
                });
                // Both stay null in chase, which has no transport of its own, and the update
                // function tests them before use.
                QPushButton* startStopp = nullptr;
                QPushButton* zurueck = nullptr;
                if (master) {
                    // The entry values are the integers of SmpteRate: picking "1" passes
                    // SmpteRate(1), and the update function turns the current rate back into such
                    // a string. The strings and the enum must therefore be changed together.
                    auto* rate = new EinstellungsAuswahl({{QStringLiteral("0"), smpteRateLabel(SmpteRate::fps24)},
                                                          {QStringLiteral("1"), smpteRateLabel(SmpteRate::fps25)},
                                                          {QStringLiteral("2"), smpteRateLabel(SmpteRate::fps2997df)},
                                                          {QStringLiteral("3"), smpteRateLabel(SmpteRate::fps30)}},
                                                         [tcp](const QString& v) {
                                                             if (tcp) tcp->setRate(SmpteRate(v.toInt()));
                                                         });
                    rate->setObjectName(QStringLiteral("tc-rate"));
                    reihe(b.w("Framerate", "Frame rate"), rate);
                    werte.append([tcp, rate] { rate->zeigen(QString::number(int(tcp->rate))); });
                    auto* knoepfe = new QHBoxLayout;
                    startStopp = new QPushButton;
                    startStopp->setObjectName(QStringLiteral("tc-start"));
                    // Whether the click starts or stops is decided by the running state at that
                    // moment, not by the button's label.
                    QObject::connect(startStopp, &QPushButton::clicked, startStopp, [tcp] {
                        if (!tcp) return;
                        if (tcp->running) tcp->stopMaster();
                        else tcp->startMaster();
                    });
                    knoepfe->addWidget(startStopp);
                    zurueck = new QPushButton(b.w("Zurücksetzen", "Reset"));
                    zurueck->setObjectName(QStringLiteral("tc-zuruecksetzen"));
                    QObject::connect(zurueck, &QPushButton::clicked, zurueck, [tcp] {
                        if (tcp) tcp->zuruecksetzen();
                    });
                    knoepfe->addWidget(zurueck);
                    knoepfe->addStretch(1);
                    s->addLayout(knoepfe);
                }
                auto* neu = new QPushButton(b.w("Geräte neu laden", "Reload devices"));
                neu->setObjectName(QStringLiteral("tc-neu-laden"));
                neu->setFlat(true);
                QObject::connect(neu, &QPushButton::clicked, neu, [laden] { laden(true); });
                s->addWidget(neu, 0, Qt::AlignRight);
                werte.append([b, tcp, uhr, chip, startStopp, zurueck] {
                    const TimecodeService& tc = *tcp;
                    uhr->setText(tc.time.label());
                    QString chipText;
                    // Green applies to a running master and a locked chase; only a chase without
                    // signal switches to the quiet text colour.
                    QColor farbe = einstellungsGruen();
                    if (tc.mode == TcMode::master && tc.running) {
                        // The true rate is rounded for display, so 29.97 reads as 30 fps. A
                        // stopped master leaves the text empty, and the chip is then hidden.
                        chipText = QStringLiteral("● ") + QString::number(qRound(smpteEchteFps(tc.rate))) + QStringLiteral(" fps");
                    } else if (tc.mode == TcMode::chase) {
                        chipText = tc.receiving ? b.w("Sync", "Locked") : b.w("Kein Signal", "No signal");
                        if (!tc.receiving) farbe = AppTheme::aktuell().textLeise;
                    }
                    chip->setText(chipText);
                    chip->setVisible(!chipText.isEmpty());
                    QPalette pal = chip->palette();
                    pal.setColor(QPalette::WindowText, farbe);
                    chip->setPalette(pal);
                    if (startStopp) {
                        startStopp->setText(tc.running ? b.w("Stopp", "Stop") : QStringLiteral("Start"));
                        startStopp->setStyleSheet(QStringLiteral("QPushButton{color:%1;}")
                                                      .arg((tc.running ? einstellungsRot() : einstellungsGruen()).name()));
                        // Starting needs a chosen output. The test looks at the stored name, not
                        // at whether that device is in the list.
                        startStopp->setEnabled(!tc.outDevice.isEmpty());
                    }
                    // At frame zero there is nothing to reset.
                    if (zurueck) zurueck->setEnabled(tc.time.totalFrames() > 0);
                });
            }
            ts->addWidget(rahmen(inhalt, QStringLiteral("timecode-karte")));
            t.beimAuffrischen([werte] {
                for (const auto& f : werte) f();
            });
        });
    // The part is the receiver, so the connection ends with it and the plain pointer stays valid
    // in the lambda. While the card is hidden, changes are skipped, which spares the work of
    // redrawing a running clock nobody sees.
    QObject::connect(tc, &TimecodeService::changed, teil, [teil] {
        if (teil->isVisible()) teil->auffrischen();
    });
    // Also refreshed with the page when the tab comes back.
    b.teile.append(teil);
    return teil;
}

}  // namespace kulisso
