// The show-control category: time code, sending GO (behind its safety question),
// receiving console status, one target card per department, the check and log
// dialogs, and the MIDI remote.

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/host/build_angaben.h"
#include "services/showcontrol/midi_out.h"
#include "utils/showcontrol/konsolen_status.h"
#include "utils/showcontrol/sc_einstellungen.h"
#include "utils/showcontrol/showcontrol.h"
#include "views/dialoge/app_dialog.h"
#include "views/stil/gewerk_farbe.h"
#include "views/showcontrol/showcontrol_monitor.h"
#include "views/showcontrol/showcontrol_sync.h"
#include "views/stand_ansicht.h"
#include "views/stil/theme.h"
#include "views/knoepfe/knoepfe.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace kulisso {

namespace {

// The departments that get a target card, in the order of the cards on the page. The strings are
// also the keys under which the state stores the targets.
const QStringList& zielGewerke() {
    static const QStringList g{QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"),
                               QStringLiteral("technik")};
    return g;
}

// A target counts as active as soon as one of its two switches is on. Active cards get the summary
// and the row of connection fields; the others show just their head row and the hints that apply.
bool zielAktiv(const ScTarget& z) { return z.enabled || z.abfragen; }

// Names the destination for the test message: the device for a MIDI protocol, otherwise host and
// port joined by a colon. A MIDI target without a device gets a wording of its own, so the message
// doesn't end in nothing.
QString ziel(const SeitenBau& b, const ScTarget& z) {
    if (isMidiProtocol(z.protocol)) return z.midiPort.isEmpty() ? b.w("kein MIDI-Gerät", "no MIDI device") : z.midiPort;
    return z.host + QLatin1Char(':') + QString::number(z.port);
}

QLabel* monoLabel(const QString& text, qreal px, const QColor& farbe) {
    auto* l = textLabel(text, px, QFont::Normal, farbe);
    QFont f = l->font();
    // Only the family is taken from the system's fixed-width font, so the pixel size set by
    // `textLabel` stays. The style hint lets Qt pick another monospaced font if that family can't
    // be used.
    f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setStyleHint(QFont::Monospace);
    l->setFont(f);
    l->setWordWrap(false);
    return l;
}

// The hints which console sends what to the status receiver.
QWidget* empfangsQuellen(const SeitenBau& b) {
    auto* w = new QWidget;
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 4, 0, 4);
    s->setSpacing(3);
    // Each row holds the console's name, the German text and the English text, in that order. Rows
    // whose text is the same in both languages carry it twice, so that the choice below needs no
    // special case.
    const QList<std::array<QString, 3>> zeilen{
        {QStringLiteral("ETC EOS"), QStringLiteral("/eos/out/active/cue/text  (OSC-TX + „OSC Cue\")"),
         QStringLiteral("/eos/out/active/cue/text  (OSC-TX + „OSC Cue\")")},
        {QStringLiteral("QLab"), QStringLiteral("wird abgefragt  (OSC Access → „No Passcode“: View + Control)"),
         QStringLiteral("polled by Kulisso  (OSC Access → “No Passcode”: View + Control)")},
        {QStringLiteral("grandMA3"), QStringLiteral("meldet von selbst  (OSC-Zeile mit Send + Echo Output)"),
         QStringLiteral("reports by itself  (OSC row with Send + Echo Output)")},
        {QStringLiteral("Ableton"), QStringLiteral("meldet von selbst  (AbletonOSC, Antwort-Port 11001)"),
         QStringLiteral("reports by itself  (AbletonOSC, reply port 11001)")},
        {b.w("Beliebig", "Any"), QStringLiteral("/kulisso/active · /kulisso/pending  (Text-Arg)"),
         QStringLiteral("/kulisso/active · /kulisso/pending  (Text-Arg)")},
    };
    for (const auto& z : zeilen) {
        auto* r = new QHBoxLayout;
        auto* name = textLabel(z[0], 11, QFont::Bold);
        // The fixed width makes the second column start at the same place in every row, since each
        // row is a layout of its own.
        name->setFixedWidth(88);
        r->addWidget(name);
        r->addWidget(monoLabel(b.englisch() ? z[2] : z[1], 11, einstellungsAkzent()), 1);
        s->addLayout(r);
    }
    return w;
}

// One department's target.
void zielKarteBauen(const SeitenBau& b, const QString& gewerk, std::shared_ptr<QStringList> geraete,
                    EinstellungsTeil& t, QVBoxLayout* s) {
    // Builds the card in the form that suits the target's present protocol and switches. Which
    // widgets exist is decided here once; their values are written later by the refresh step at
    // the end. A new condition that adds or removes a widget therefore also has to go into the key
    // that `showcontrolSeite` gives for this part.
    AppState& state = b.state;
    QWidget* kontext = b.kontext;
    // A copy from the moment of building. It decides the form of the card, but handlers that
    // depend on the current value read the target again from the state.
    const ScTarget z = state.scTargetFor(gewerk);
    const QColor farbe = gewerkQFarbe(gewerk);
    const bool aktiv = zielAktiv(z);
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(QStringLiteral("sc-ziel-") + gewerk);
    s->addWidget(karte);
    // The common way back into the state: each control passes just the fields it is responsible
    // for, by name. The department is captured by value, because the loop variable it comes from
    // is gone when a handler runs.
    const auto setzen = [&state, gewerk](ScTargetWerte w) { state.setScTarget(gewerk, w); };

    // Head row.
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto* punkt = new QLabel(QStringLiteral("●"));
    QPalette pp = punkt->palette();
    pp.setColor(QPalette::WindowText, farbe);
    punkt->setPalette(pp);
    kopf->addWidget(punkt);
    kopf->addWidget(textLabel(gewerkLabel(AppLocalizations::of(kontext), gewerk), 14, QFont::Bold, farbe));
    // Stays null on an inactive card. The refresh step captures this pointer, like those of the
    // two switches, and tests it before use.
    QLabel* zusammenfassung = nullptr;
    if (aktiv) {
        zusammenfassung = monoLabel({}, 11, AppTheme::aktuell().textLeise);
        zusammenfassung->setObjectName(QStringLiteral("sc-ziel-zusammenfassung"));
        zusammenfassung->setMinimumWidth(20);
        // With the width ignored, a long device name is cut off instead of widening the card; the
        // label takes whatever space the head row has left.
        zusammenfassung->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        kopf->addWidget(zusammenfassung, 1);
    } else {
        kopf->addStretch(1);
    }
    Schalter* senden = nullptr;
    // The send switch exists only while sending is on for the whole page, and the status switch
    // below only while receiving is on. A target can therefore be set to send and still show no
    // send switch.
    if (state.scEnabled) {
        kopf->addWidget(textLabel(b.w("GO senden", "Send GO"), 12));
        senden = new Schalter(farbe);
        senden->setObjectName(QStringLiteral("sc-ziel-senden"));
        QObject::connect(senden, &QAbstractButton::toggled, senden, [setzen](bool an) { setzen({.enabled = an}); });
        kopf->addWidget(senden);
    }
    Schalter* abfragen = nullptr;
    if (state.scReceive) {
        auto* label = textLabel(QStringLiteral("Status"), 12);
        const QString tip = b.w("QLab und Ableton fragt Kulisso nach ihrem Stand. EOS und grandMA melden sich von selbst, der Schalter ordnet ihre Meldungen diesem Gewerk zu.",
                                "Kulisso asks QLab and Ableton for their state. EOS and grandMA report by themselves, this switch assigns their messages to this department.");
        label->setToolTip(tip);
        kopf->addWidget(label);
        abfragen = new Schalter(einstellungsAkzent());
        abfragen->setObjectName(QStringLiteral("sc-ziel-status"));
        abfragen->setToolTip(tip);
        QObject::connect(abfragen, &QAbstractButton::toggled, abfragen, [setzen](bool an) { setzen({.abfragen = an}); });
        kopf->addWidget(abfragen);
    }
    karte->spalte()->addLayout(kopf);

    // Address hint.
    if (const std::optional<ScAdressHinweis> h = state.scAdressHinweis(gewerk)) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("sc-adress-hinweis"));
        const QColor amber = einstellungsAmber();
        // The rule names this one frame. QLabel is itself a QFrame, so a rule for plain `QFrame`
        // would draw a border around the icon and the text inside as well. The colours are written
        // with their alpha value, which the short form of `name()` would lose.
        box->setStyleSheet(QStringLiteral("QFrame#sc-adress-hinweis{background:%1;border:1px solid %2;border-radius:8px;}")
                               .arg(mitDeckkraft(amber, 0.12).name(QColor::HexArgb), mitDeckkraft(amber, 0.5).name(QColor::HexArgb)));
        auto* bz = new QHBoxLayout(box);
        bz->addWidget(iconLabel(ic::warning, amber, 16), 0, Qt::AlignTop);
        // There are two names to choose from: every protocol other than "eos" is called grandMA
        // here. A hint for another kind of console would need its own name at this point.
        const QString konsole = z.protocol == QLatin1String("eos") ? QStringLiteral("EOS") : QStringLiteral("grandMA");
        bz->addWidget(textLabel(b.englisch() ? konsole + QStringLiteral(" reports from ") + h->absender +
                                                   QStringLiteral(", but Kulisso sends to ") + z.host +
                                                   QStringLiteral(". A GO will not arrive there.")
                                             : konsole + QStringLiteral(" meldet sich von ") + h->absender +
                                                   QStringLiteral(", Kulisso sendet aber an ") + z.host +
                                                   QStringLiteral(". Ein GO kommt dort nicht an."),
                                12),
                      1);
        auto* uebernehmen = new QPushButton(b.englisch() ? QStringLiteral("Use ") + h->vorschlag
                                                         : h->vorschlag + QStringLiteral(" übernehmen"));
        uebernehmen->setObjectName(QStringLiteral("sc-adress-uebernehmen"));
        uebernehmen->setFlat(true);
        // The suggested address is copied into the handler, because `h` ends with this block. Just
        // the host is replaced; port and protocol are not part of the call.
        QObject::connect(uebernehmen, &QPushButton::clicked, uebernehmen,
                         [setzen, v = h->vorschlag] { setzen({.host = v}); });
        bz->addWidget(uebernehmen);
        karte->spalte()->addWidget(box);
    }

    // Shown when status is switched on for a protocol that has none to report. Without it the user
    // would wait for a status that can't come by itself.
    if (state.scReceive && z.abfragen && !scMeldetStatus(z.protocol)) {
        auto* n = textLabel(b.w("Dieses System meldet keinen Status. Eigene Software kann an /kulisso/active senden.",
                                "This system does not report a status. Your own software can send to /kulisso/active."),
                            12, QFont::Normal, AppTheme::aktuell().textLeise);
        n->setObjectName(QStringLiteral("sc-kein-status"));
        karte->spalte()->addWidget(n);
    }

    // Collects the steps that write the current values into the fields built below. The MIDI
    // branch and the network branch each add one, so the refresh at the end needn't know which
    // fields this card has.
    QList<std::function<void(const ScTarget&)>> werte;
    if (aktiv) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(8);
        // Protocol.
        QStringList protokolle = scProtocolsForGewerk(gewerk);
        // A stored protocol that isn't offered for this department is added at the end. Otherwise
        // the selection would have no entry for the value that is in use.
        if (!protokolle.contains(z.protocol)) protokolle.append(z.protocol);
        EinstellungsAuswahl::Eintraege e;
        for (const QString& p : protokolle) e.append({p, scProtokollLabel(p)});
        auto* protokoll = new EinstellungsAuswahl(e, [setzen, &state, gewerk](const QString& p) {
            // Protocol and port change together: a network protocol brings its default port, so
            // one typed in earlier is replaced. For a MIDI protocol the port has no meaning and
            // the stored one is kept. The target is read again here, as the port may have changed
            // since the card was built.
            const ScTarget jetzt = state.scTargetFor(gewerk);
            setzen({.protocol = p, .port = isMidiProtocol(p) ? jetzt.port : defaultPortFor(p)});
        });
        protokoll->setObjectName(QStringLiteral("sc-ziel-protokoll"));
        protokoll->zeigen(z.protocol);
        reihe->addWidget(protokoll);

        // Reports a rejected entry in red. The field handlers call it and then return without
        // touching the state, which is why the messages can say that the previous value stays.
        const auto rot = [kontext](const QString& text) { einstellungsMeldung(kontext, text, 4000, einstellungsRot()); };
        if (isMidiProtocol(z.protocol)) {
            // Starts without entries. The refresh step fills them from the device list that the
            // cards of the page share.
            auto* geraet = new EinstellungsAuswahl({}, [setzen](const QString& g) { setzen({.midiPort = g}); });
            geraet->setObjectName(QStringLiteral("sc-ziel-geraet"));
            geraet->setMinimumWidth(160);
            // Opening the selection starts a new scan, so that a device plugged in meanwhile can
            // be found. The result comes through a callback and is written into the shared list,
            // which the captured pointer keeps alive even if the card is gone by then.
            geraet->setBeimOeffnen([geraete] {
                MidiGeraete::neuLaden([geraete](QList<MidiGeraet> l) {
                    geraete->clear();
                    for (const MidiGeraet& g : l) geraete->append(g.name);
                });
            });
            reihe->addWidget(geraet, 1);
            // Fixed for the life of this card and used by the number field, its handler and the
            // refresh. That holds because the protocol is part of the key for this part of the
            // page.
            const bool midi = z.protocol == QLatin1String("midi");
            reihe->addWidget(textLabel(midi ? QStringLiteral("Kanal") : QStringLiteral("Dev-ID"), 12));
            // One field serves two settings: the channel for "midi", the device ID for the other
            // MIDI protocol. Text that isn't a whole number, an empty field included, is ignored.
            // A number out of range is moved to the nearest limit: 17 becomes channel 16, 0
            // becomes channel 1, and 200 becomes device ID 127.
            auto* nummer = new WertFeld([setzen, midi](const QString& text) {
                bool ok = false;
                const qlonglong v = text.trimmed().toLongLong(&ok);
                if (!ok) return;
                if (midi) setzen({.midiChannel = std::clamp<qlonglong>(v, 1, 16)});
                else setzen({.mscDevice = std::clamp<qlonglong>(v, 0, 127)});
            });
            nummer->setObjectName(midi ? QStringLiteral("sc-ziel-kanal") : QStringLiteral("sc-ziel-devid"));
            nummer->setFixedWidth(76);
            nummer->setInputMethodHints(Qt::ImhDigitsOnly);
            reihe->addWidget(nummer);
            EinstellungsAuswahl* format = nullptr;
            if (!midi) {
                // The entries are keyed by the number as decimal text, so that a stored 16 finds
                // "Sound" in the refresh and the choice can be turned back with `toLongLong`. The
                // field exists only for the protocol with a device ID and stays null for "midi".
                format = new EinstellungsAuswahl({{QStringLiteral("127"), b.w("Alle", "All")},
                                                  {QStringLiteral("1"), b.w("Licht", "Lighting")},
                                                  {QStringLiteral("16"), QStringLiteral("Sound")}},
                                                 [setzen](const QString& v) { setzen({.mscFormat = v.toLongLong()}); });
                format->setObjectName(QStringLiteral("sc-ziel-format"));
                reihe->addWidget(format);
            }
            // The widgets are captured as plain pointers, so this step may run only while the card
            // exists. The list is captured as a shared pointer, which is how a later scan becomes
            // visible here.
            werte.append([b, geraete, geraet, nummer, format, midi](const ScTarget& jetzt) {
                EinstellungsAuswahl::Eintraege g;
                for (const QString& n : *geraete) g.append({n, n});
                // The entries are renewed before the stored device is shown, so that it is looked
                // for in the current list.
                geraet->setEintraege(g);
                // The second argument is the text for a device that can't be shown as an entry. A
                // stored name is kept with "(offline)" after it, so an unplugged device is still
                // recognisable and the setting isn't lost from view.
                geraet->zeigenOderHinweis(jetzt.midiPort, jetzt.midiPort.isEmpty()
                                                              ? b.w("MIDI-Gerät…", "MIDI device…")
                                                              : jetzt.midiPort + QStringLiteral(" (offline)"));
                nummer->zeigen(QString::number(midi ? jetzt.midiChannel : jetzt.mscDevice));
                if (format) format->zeigen(QString::number(jetzt.mscFormat));
            });
        } else {
            auto* host = new ScTextFeld(z.host, QStringLiteral("Host / IP"), {}, false, [setzen, rot, b](const QString& text) {
                // Trimmed first, so an entry of nothing but spaces counts as empty too.
                const QString h = text.trimmed();
                // An empty host sends nowhere at the show: the stored one stays.
                if (h.isEmpty()) {
                    rot(b.w("Host darf nicht leer sein, der bisherige bleibt.", "The host must not be empty, the previous one stays."));
                    return;
                }
                setzen({.host = h});
            });
            host->setObjectName(QStringLiteral("sc-ziel-host"));
            reihe->addWidget(host, 1);
            auto* port = new ScTextFeld(QString::number(z.port), QStringLiteral("Port"), {}, true, [setzen, rot, b](const QString& text) {
                // `portAusText` yields no value for text that isn't a usable port. The stored port
                // then stays and the message names the permitted range.
                const std::optional<int64_t> p = portAusText(text);
                if (!p) {
                    rot(b.w("Port muss eine ganze Zahl von 1 bis 65535 sein, der bisherige bleibt.",
                            "The port must be a whole number from 1 to 65535, the previous one stays."));
                    return;
                }
                setzen({.port = *p});
            });
            port->setObjectName(QStringLiteral("sc-ziel-port"));
            port->setFixedWidth(90);
            reihe->addWidget(port);
            // These four stay null unless the protocol has the setting. The refresh step captures
            // all of them and skips the null ones, so one step serves every network protocol.
            ScTextFeld* liste = nullptr;
            ScTextFeld* prefix = nullptr;
            ScTextFeld* sequenz = nullptr;
            if (z.protocol == QLatin1String("eos")) {
                liste = new ScTextFeld(z.eosList, b.w("Liste", "List"), {}, false, [setzen](const QString& text) {
                    // An empty list falls back to "1", so the stored list is never empty when it
                    // comes from this field. An entry of "  5 " is stored as "5".
                    const QString l = text.trimmed();
                    setzen({.eosList = l.isEmpty() ? QStringLiteral("1") : l});
                });
                liste->setObjectName(QStringLiteral("sc-ziel-liste"));
                liste->setFixedWidth(64);
                reihe->addWidget(liste);
            }
            if (z.protocol == QLatin1String("ma2") || z.protocol == QLatin1String("ma3")) {
                // Unlike the host, an empty entry is stored here, and in the sequence field below
                // as well. The placeholders say what it means: the default prefix, or the active
                // sequence.
                prefix = new ScTextFeld(z.oscPrefix, QStringLiteral("Prefix"), QStringLiteral("leer = /cmd"), false,
                                        [setzen](const QString& text) { setzen({.oscPrefix = text.trimmed()}); });
                prefix->setObjectName(QStringLiteral("sc-ziel-prefix"));
                prefix->setFixedWidth(90);
                reihe->addWidget(prefix);
                sequenz = new ScTextFeld(z.maSeq, b.w("Sequenz", "Sequence"), QStringLiteral("leer = aktiv"), false,
                                         [setzen](const QString& text) { setzen({.maSeq = text.trimmed()}); });
                sequenz->setObjectName(QStringLiteral("sc-ziel-sequenz"));
                sequenz->setFixedWidth(80);
                reihe->addWidget(sequenz);
            }
            QPushButton* tcp = nullptr;
            if (supportsTcpOsc(z.protocol)) {
                tcp = new QPushButton;
                tcp->setObjectName(QStringLiteral("sc-ziel-tcp"));
                tcp->setCursor(Qt::PointingHandCursor);
                // The click switches to the opposite of what the state holds now, not of what the
                // label says. Label and style are left alone here and follow in the refresh step,
                // so they show the stored setting.
                QObject::connect(tcp, &QPushButton::clicked, tcp, [setzen, &state, gewerk] {
                    setzen({.useTcp = !state.scTargetFor(gewerk).useTcp});
                });
                reihe->addWidget(tcp);
            }
            // `setWert` and the button texts bring the fields up to date when the target was
            // changed elsewhere, for example by taking over the address from the hint above.
            werte.append([b, host, port, liste, prefix, sequenz, tcp, farbe](const ScTarget& jetzt) {
                host->setWert(jetzt.host);
                port->setWert(QString::number(jetzt.port));
                if (liste) liste->setWert(jetzt.eosList);
                if (prefix) prefix->setWert(jetzt.oscPrefix);
                if (sequenz) sequenz->setWert(jetzt.maSeq);
                if (tcp) {
                    tcp->setText(jetzt.useTcp ? QStringLiteral("TCP") : QStringLiteral("UDP"));
                    tcp->setToolTip(jetzt.useTcp ? b.w("OSC über TCP (zuverlässiger), tippen für UDP",
                                                       "OSC over TCP (more reliable), tap for UDP")
                                                 : b.w("OSC über UDP, tippen für TCP (zuverlässiger, z. B. volle Netze)",
                                                       "OSC over UDP, tap for TCP (more reliable, e.g. busy networks)"));
                    // TCP is set off with a tinted fill in the department's colour and bold text,
                    // while UDP keeps the plain look. Both have the same padding and rounding.
                    tcp->setStyleSheet(jetzt.useTcp ? QStringLiteral("QPushButton{background:%1;color:%2;border-radius:6px;padding:4px 8px;font-weight:bold;}")
                                                          .arg(mitDeckkraft(farbe, 0.18).name(QColor::HexArgb), farbe.name())
                                                    : QStringLiteral("QPushButton{border-radius:6px;padding:4px 8px;}"));
                }
            });
        }

        // Test: one message, whatever the switches say; the answer shows when it comes.
        auto* test = new AktionsKnopf(ic::play_arrow, QStringLiteral("Test"), farbe, [b, &state, gewerk, kontext] {
            // The destination is put into words before sending. If the target is changed while the
            // answer is under way, the message still names the one that was tested.
            const QString wohin = ziel(b, state.scTargetFor(gewerk));
            QPointer<QWidget> k(kontext);
            state.testScTarget(gewerk, [k, wohin, b](SendeErgebnis fehler) {
                // The answer can come after the page has been closed, in which case there is
                // nothing left to show the message on.
                if (!k) return;
                // The result is empty on success and holds the error text otherwise. Success means
                // no more than that the message was sent, and the text says so.
                if (!fehler)
                    einstellungsMeldung(k, b.w("Test → ", "Test → sent to ") + wohin +
                                               b.w(" gesendet (kein Empfangs-Nachweis)", " (no proof of receipt)"),
                                        3000, einstellungsGruen(), QStringLiteral("sc-test-ok"));
                else
                    einstellungsMeldung(k, b.w("Fehler: ", "Error: ") + *fehler, 5000, einstellungsRot(),
                                        QStringLiteral("sc-test-fehler"));
            });
        });
        test->setObjectName(QStringLiteral("sc-ziel-test"));
        reihe->addWidget(test);
        karte->spalte()->addLayout(reihe);
    }

    // Registers the step that carries the stored values into the card. It reads the target once
    // and hands the same copy to all fields, so they show one consistent state.
    t.beimAuffrischen([b, &state, gewerk, zusammenfassung, senden, abfragen, werte] {
        const ScTarget jetzt = state.scTargetFor(gewerk);
        if (zusammenfassung)
            zusammenfassung->setText(isMidiProtocol(jetzt.protocol)
                                         ? (jetzt.midiPort.isEmpty() ? b.w("kein Gerät", "no device") : jetzt.midiPort)
                                         : jetzt.host + QLatin1Char(':') + QString::number(jetzt.port));
        if (senden) senden->zeigen(jetzt.enabled);
        if (abfragen) abfragen->zeigen(jetzt.abfragen);
        // Runs the step of the branch that was built. For an inactive card the list is empty and
        // nothing happens here.
        for (const auto& f : werte) f(jetzt);
    });
}

}  // namespace

// The program version under which the confirmed safety notice is recorded.
QString einstellungsFassung() { return programmFassung(); }

namespace {

// The wrapping text of a check box; a click on it toggles the box.
class ScHakenText : public QLabel {
public:
    // The label doesn't own the check box. The guarded pointer turns null if the box is destroyed
    // first, and a click then does nothing.
    ScHakenText(const QString& text, QCheckBox* haken) : QLabel(text), haken_(haken) {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Counts only if the left button is released over the text: who presses, drags away and
        // lets go leaves the box as it was, as with an ordinary check box.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && haken_) haken_->toggle();
        QLabel::mouseReleaseEvent(e);
    }

private:
    QPointer<QCheckBox> haken_;
};

}  // namespace

// Asks the safety question and waits for the answer. True comes back only when the confirm button
// was pressed with the box ticked; cancelling or closing the window gives false. The function
// itself stores nothing and switches nothing on: the caller records the confirmation and does the
// switching.
bool scHinweisFragen(QWidget* kontext) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // Picks the wording for the current language. The texts are UTF-8 literals, so they are
    // converted as such to keep umlauts and dashes intact.
    const auto w = [&](const char* de, const char* en) { return l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("sc-hinweis-inhalt"));
    inhalt->setFixedWidth(470);
    auto* s = new QVBoxLayout(inhalt);
    s->setSpacing(14);
    s->addWidget(textLabel(w("Kulisso sendet ab jetzt Befehle an angeschlossene Geräte. Damit werden reale Vorgänge ausgelöst.",
                             "From now on Kulisso sends commands to connected devices. This triggers real-world actions."),
                           13));
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("sc-hinweis-warnung"));
    const QColor amber = einstellungsAmber();
    // Bound to the name of the frame, because the labels inside are frames too and would otherwise
    // each get the amber bar on the left.
    box->setStyleSheet(QStringLiteral("QFrame#sc-hinweis-warnung{background:%1;border-left:4px solid %2;}")
                           .arg(mitDeckkraft(amber, 0.12).name(QColor::HexArgb), amber.name()));
    auto* bs = new QVBoxLayout(box);
    bs->setSpacing(14);
    bs->addWidget(textLabel(w("Kulisso ist ein Planungs- und Einsatzhilfsmittel, kein Sicherheitssystem, keine Steuerung für Bühnenmaschinerie und kein Not-Aus. Die Verantwortung für jeden ausgelösten Vorgang trägt die bedienende Person.",
                              "Kulisso is a planning and cueing aid, not a safety system, not a control for stage machinery, and not an emergency stop. Responsibility for every action triggered rests with the operator."),
                            13, QFont::DemiBold));
    bs->addWidget(textLabel(w("NICHT anschließen an Pyrotechnik, Flammen-, Schuss- und Knallanlagen oder Lasersteuerungen, auch nicht über ein zwischengeschaltetes Gerät. Diese Effekte müssen von der zuständigen Person selbst ausgelöst werden.",
                              "Do NOT connect it to pyrotechnics, flame, gunshot or bang effects, or laser controls, not even through an intermediate device. Those effects must be fired by the responsible person themselves."),
                            13, QFont::DemiBold));
    s->addWidget(box);
    const QColor grau = AppTheme::aktuell().textLeise;
    s->addWidget(textLabel(w("Die empfangende Anlage muss so eingerichtet sein, dass ein fehlerhafter, verspäteter, doppelter oder ausbleibender Befehl keinen gefährlichen Zustand herbeiführen kann. Netzwerk, WLAN und MIDI sind nicht echtzeitfähig und nicht ausfallsicher.",
                             "The receiving system must be set up so that a faulty, delayed, duplicated or missing command cannot bring about a dangerous state. Networks, Wi-Fi and MIDI are not real-time capable and not fail-safe."),
                           12, QFont::Normal, grau));
    s->addWidget(textLabel(w("Der Anschluss an Geräte, die kraftbetriebene Einrichtungen ansteuern, ist nicht bestimmungsgemäß.",
                             "Connecting to devices that drive power-operated equipment is not an intended use."),
                           12, QFont::Normal, grau));
    s->addWidget(textLabel(w("Bitte vor jedem Einsatz erproben.", "Please test before every performance."), 12, QFont::Normal, grau));
    // A check box does not wrap its text: the sentence stands beside it in a label that
    // wraps and toggles the box like the box's own text would.
    const QString bestaetigung = w("Ich habe den Hinweis gelesen und bin für die angeschlossenen Geräte verantwortlich.",
                                   "I have read this notice and am responsible for the connected devices.");
    auto* haken = new QCheckBox;
    haken->setObjectName(QStringLiteral("sc-hinweis-haken"));
    // The box has no text of its own, so a screen reader would announce it without a meaning. It
    // is given the sentence that stands beside it.
    haken->setAccessibleName(bestaetigung);
    auto* hakenText = new ScHakenText(bestaetigung, haken);
    hakenText->setObjectName(QStringLiteral("sc-hinweis-haken-text"));
    auto* hakenZeile = new QHBoxLayout;
    hakenZeile->setSpacing(8);
    hakenZeile->addWidget(haken, 0, Qt::AlignTop);
    hakenZeile->addWidget(hakenText, 1);
    s->addLayout(hakenZeile);

    auto* abbrechen = new QPushButton(w("Abbrechen", "Cancel"));
    abbrechen->setObjectName(QStringLiteral("sc-hinweis-abbrechen"));
    auto* an = new QPushButton(w("Showcontrol einschalten", "Turn Showcontrol on"));
    an->setObjectName(QStringLiteral("sc-hinweis-an"));
    // Disabled from the start, because `toggled` reports changes only and the box begins unticked.
    an->setEnabled(false);
    // Until the box is ticked the button looks like every button that does nothing: the
    // neutral fill and the muted text of a disabled button, no accent, no white text.
    an->setStyleSheet(gefuelltStil(einstellungsAkzent(), QStringLiteral("border-radius:8px;padding:6px 14px;")));
    // The dialog deletes itself when it closes; only its confirm button answers yes.
    auto* dialog = new AppDialog(kontext, w("Showcontrol einschalten", "Turn Showcontrol on"), {}, ic::warning,
                                 einstellungsAmber(), inhalt, {abbrechen, an}, 520);
    dialog->setObjectName(QStringLiteral("sc-hinweis-dialog"));
    // Ticking enables the button and unticking disables it again, whether the box itself or the
    // sentence beside it was clicked.
    QObject::connect(haken, &QCheckBox::toggled, an, &QPushButton::setEnabled);
    QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(an, &QPushButton::clicked, dialog, [dialog, haken] {
        // Checks the box once more, so that the dialog can't be accepted without the tick even if
        // the button was triggered some other way.
        if (haken->isChecked()) dialog->accept();
    });
    // The answer is taken from the return value of `exec`, since the dialog may already be on its
    // way to deletion and must not be asked afterwards.
    return dialog->exec() == QDialog::Accepted;
}

// Builds the page from top to bottom: time code, sending, receiving, the target cards, the tools
// and the MIDI remote. Sections whose form depends on the state are created through `b.teil` with
// two functions. The first gives a key made of the state that decides which widgets exist, the
// second builds them and registers the step that fills in the values.
void showcontrolSeite(const SeitenBau& b) {
    AppState& state = b.state;
    QWidget* kontext = b.kontext;
    auto* spalte = new QWidget;
    auto* s = new QVBoxLayout(spalte);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(12);

    s->addWidget(timecodeKarte(b));

    // Sending.
    s->addWidget(b.teil([&state] { return state.scEnabled ? QStringLiteral("an") : QStringLiteral("aus"); },
                        [b, &state, kontext](EinstellungsTeil& t, QVBoxLayout* ts) {
                            auto* karte = new EinstellungsKarte;
                            karte->setObjectName(QStringLiteral("sc-senden"));
                            auto* z = kartenKopf(ic::cable, einstellungsGruen(), b.w("GO an Pulte senden", "Send GO to consoles"),
                                                 b.w("Beim GO geht der „Showcontrol-Trigger“ eines Cues an das Ziel seines Gewerks. Nur Senden.",
                                                     "On GO, a cue's “show-control trigger” is sent to its department's target. Send only."));
                            auto* schalter = new Schalter(einstellungsGruen());
                            schalter->setObjectName(QStringLiteral("sc-master"));
                            // The safety question runs its own event loop, during which the page
                            // may be rebuilt and this switch destroyed. The guarded pointer makes
                            // that noticeable when the question returns.
                            QPointer<Schalter> sp(schalter);
                            QObject::connect(schalter, &QAbstractButton::toggled, schalter, [&state, kontext, sp](bool an) {
                                // Switching on asks the safety question until it was confirmed once.
                                if (!an) {
                                    // Switching off needs no question and no earlier confirmation,
                                    // so it takes effect at once.
                                    state.setScMaster(false);
                                } else if (state.scHinweisBestaetigt()) {
                                    state.setScMaster(true);
                                } else if (scHinweisFragen(kontext)) {
                                    // The confirmation is recorded, with the program version,
                                    // before sending is switched on. From then on the branch above
                                    // applies and the question isn't asked again as long as the
                                    // state reports it as confirmed.
                                    state.bestaetigeScHinweis(einstellungsFassung());
                                    state.setScMaster(true);
                                } else if (sp) {
                                    // After a refusal the state is unchanged, so there is no
                                    // change that would bring the switch back. It has already
                                    // moved to "on" under the click and is reset by hand.
                                    sp->zeigen(false);
                                }
                            });
                            z->addWidget(schalter, 0, Qt::AlignTop);
                            karte->spalte()->addLayout(z);
                            // Null while sending is off; the refresh step below checks for that.
                            Schalter* trigger = nullptr;
                            if (state.scEnabled) {
                                auto* r = new QHBoxLayout;
                                r->addWidget(textLabel(b.w("Leerer Trigger = Cue-Nummer senden (sonst sendet ein leerer Cue nicht)",
                                                           "Empty trigger = send the cue number (otherwise an empty cue sends nothing)"),
                                                       12),
                                             1);
                                trigger = new Schalter;
                                trigger->setObjectName(QStringLiteral("sc-leerer-trigger"));
                                QObject::connect(trigger, &QAbstractButton::toggled, trigger,
                                                 [&state](bool an) { state.setScDefaultTriggerToCue(an); });
                                r->addWidget(trigger);
                                karte->spalte()->addLayout(r);
                            }
                            ts->addWidget(karte);
                            t.beimAuffrischen([&state, schalter, trigger] {
                                // The switch is set from the state rather than left where the user
                                // put it, so it also follows changes made elsewhere.
                                schalter->zeigen(state.scEnabled);
                                if (trigger) trigger->zeigen(state.scDefaultTriggerToCue);
                            });
                        }));

    // Receiving.
    s->addWidget(b.teil([&state] { return state.scReceive ? QStringLiteral("an") : QStringLiteral("aus"); },
                        [b, &state, kontext](EinstellungsTeil& t, QVBoxLayout* ts) {
                            auto* karte = new EinstellungsKarte;
                            karte->setObjectName(QStringLiteral("sc-empfang"));
                            auto* z = kartenKopf(ic::hearing, einstellungsAkzent(), b.w("Pult-Status empfangen", "Receive console status"),
                                                 b.w("Zeigt in der Vorstellung aktiven/nächsten Cue per OSC. Software an diese IP/diesen Port senden lassen:",
                                                     "Shows the active/next cue via OSC in the show. Have software send to this IP/port:"));
                            // The source hints stand under the explanation.
                            static_cast<QVBoxLayout*>(z->itemAt(1)->layout())->addWidget(empfangsQuellen(b));
                            auto* schalter = new Schalter(einstellungsAkzent());
                            schalter->setObjectName(QStringLiteral("sc-empfang-schalter"));
                            QObject::connect(schalter, &QAbstractButton::toggled, schalter,
                                             [&state](bool an) { state.setScReceive(an, std::nullopt); });
                            z->addWidget(schalter, 0, Qt::AlignTop);
                            karte->spalte()->addLayout(z);
                            WertFeld* port = nullptr;
                            QLabel* status = nullptr;
                            if (state.scReceive) {
                                auto* r = new QHBoxLayout;
                                r->addWidget(textLabel(b.w("Empfangs-Port", "Receive port"), 12));
                                port = new WertFeld([&state, kontext, b](const QString& text) {
                                    // The same check as for the port of a target: text without a
                                    // usable port is reported and the stored port stays.
                                    const std::optional<int64_t> p = portAusText(text);
                                    // A port outside 1 to 65535 cannot be listened on at the show.
                                    if (!p) {
                                        einstellungsMeldung(kontext,
                                                            b.w("Port muss eine ganze Zahl von 1 bis 65535 sein, der bisherige bleibt.",
                                                                "The port must be a whole number from 1 to 65535, the previous one stays."),
                                                            4000, einstellungsRot(), QStringLiteral("sc-port-fehler"));
                                        return;
                                    }
                                    state.setScReceive(std::nullopt, *p);
                                });
                                port->setObjectName(QStringLiteral("sc-empfang-port"));
                                port->setFixedWidth(90);
                                port->setInputMethodHints(Qt::ImhDigitsOnly);
                                r->addWidget(port);
                                status = textLabel({}, 12, QFont::Normal, AppTheme::aktuell().textLeise);
                                status->setObjectName(QStringLiteral("sc-empfang-status"));
                                r->addWidget(status, 1);
                                karte->spalte()->addLayout(r);
                            }
                            ts->addWidget(karte);
                            t.beimAuffrischen([b, &state, schalter, port, status] {
                                schalter->zeigen(state.scReceive);
                                if (port) port->zeigen(QString::number(state.scReceivePort));
                                if (status) {
                                    // The line is put together anew at each refresh from the
                                    // sources that have a status. With EOS and QLab as labels it
                                    // reads "receiving: EOS, QLab"; with none it says that data is
                                    // still awaited.
                                    QStringList labels;
                                    for (const auto& [key, st] : state.scStatus) labels << st.label;
                                    status->setText(labels.isEmpty() ? b.w("warte auf Daten…", "waiting for data…")
                                                                     : b.w("empfange: ", "receiving: ") +
                                                                           labels.join(QStringLiteral(", ")));
                                }
                            });
                        }));

    // Targets, while sending or receiving is on.
    auto geraete = std::make_shared<QStringList>();
    // Each department is a part of its own, so a change of protocol in one of them alters the key
    // of that card and not those of the others.
    for (const QString& gewerk : zielGewerke()) {
        auto* teil = b.teil(
            [&state, gewerk] {
                // With both directions off the key is empty and the builder below leaves the part
                // empty. Changes to the target don't matter to the key in that state.
                if (!state.scEnabled && !state.scReceive) return QString();
                const ScTarget z = state.scTargetFor(gewerk);
                const std::optional<ScAdressHinweis> h = state.scAdressHinweis(gewerk);
                // Holds what the card's form depends on: the two main switches, whether the target
                // is active, its protocol, the status switch and the address hint. Port, device
                // and the remaining fields are left out on purpose, because the refresh step
                // writes them into the existing fields and a rebuild would take the focus away
                // while typing. The host counts only while there is a hint, as its text names it.
                return QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(state.scEnabled)
                    .arg(state.scReceive)
                    .arg(zielAktiv(z))
                    .arg(z.protocol)
                    .arg(z.abfragen)
                    .arg(h ? h->absender + QLatin1Char('>') + h->vorschlag + QLatin1Char('>') + z.host : QString());
            },
            [b, &state, gewerk, geraete](EinstellungsTeil& t, QVBoxLayout* ts) {
                // Has to match the condition in the key, so that an empty key goes with an empty
                // part.
                if (!state.scEnabled && !state.scReceive) return;
                zielKarteBauen(b, gewerk, geraete, t, ts);
            });
        s->addWidget(teil);
    }
    // The device list of the MIDI targets: read once per page, fresh after a scan.
    {
        QPointer<QWidget> k(kontext);
        // The cards are built before the answer is there and begin with an empty device list. The
        // answer may even come after the page has closed: the shared list can still be written
        // then, and the guarded pointer is null.
        state.midiOutputs([geraete, k](QStringList l) {
            *geraete = l;
            // The cast gives null for a page that is gone or is of another kind, and the list is
            // then just stored. Otherwise the page is rebuilt so that its selections offer the
            // devices.
            if (auto* sa = qobject_cast<StandAnsicht*>(k.data())) sa->neuAufbauen();
        });
    }

    // Both switches are in the key, because the sync check depends on sending alone, whereas the
    // log is offered as soon as one of the two is on.
    s->addWidget(b.teil([&state] { return QStringLiteral("%1|%2").arg(state.scEnabled).arg(state.scReceive); },
                        [&state, kontext](EinstellungsTeil&, QVBoxLayout* ts) {
                            if (!state.scEnabled && !state.scReceive) return;
                            auto* r = new QHBoxLayout;
                            r->setSpacing(8);
                            // The sync check is left out on a page that only receives, while the
                            // log button below remains.
                            if (state.scEnabled) {
                                auto* sync = new AktionsKnopf(ic::fact_check, QStringLiteral("Sync-Check"), einstellungsAkzent(),
                                                              [&state, kontext] { showShowControlSync(kontext, state); });
                                sync->setObjectName(QStringLiteral("sc-sync-check"));
                                r->addWidget(sync);
                            }
                            auto* log = new AktionsKnopf(ic::receipt_long, QStringLiteral("Mitschnitt"), einstellungsAkzent(),
                                                         [&state, kontext] { showShowControlMonitor(kontext, state); });
                            log->setObjectName(QStringLiteral("sc-mitschnitt"));
                            r->addWidget(log);
                            r->addStretch(1);
                            ts->addLayout(r);
                        }));

    s->addSpacing(12);
    // Stands outside the parts that depend on sending and receiving, so the MIDI remote can be set
    // up while both are off.
    s->addWidget(midiRemoteKarte(b));

    // The column is handed over as one section once it is complete; `spalte` has no parent until
    // then.
    b.abschnitt(b.w("Showcontrol (OSC · MIDI · MSC)", "Show Control (OSC · MIDI · MSC)"), ic::cable, spalte);
}

}  // namespace kulisso
