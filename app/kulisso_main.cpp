#include "kulisso_main.h"

#include "providers/app_state.h"
#include "screens/shell/main_shell.h"
#include "screens/shell/main_shell_sitzung.h"
#include "screens/shell/start_fehler_seite.h"
#include "views/programm/tab_tabelle.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "services/sitzung/sitzung_merken.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "services/sitzung/sync_service.h"
#include "services/timecode/timecode_service.h"
#include "views/programm/tab_tabelle.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/ausgabe_fenster_app.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "services/uebertitel/pdf_text.h"
#include "utils/uebertitel/probetitel.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "utils/absturz/absturz_wache.h"
#include "utils/absturz/crash_log.h"
#include "utils/host/abschluss.h"
#include "utils/host/dateien_oeffnen.h"
#include "utils/absturz/fehler_haken.h"
#include "utils/host/build_angaben.h"
#include "utils/host/mpv_pfad.h"
#include "utils/recht/drittlizenzen_volltexte.h"
#include "views/programm/fehlerbild.h"
#include "views/programm/kulisso_app.h"
#include "utils/dateien/datei_sicher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPixmapCache>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

namespace kulisso {

namespace {

// The application-support folder, found the way the application state finds it:
// the crash log must start before the state does and write into the same folder.
QString supportOrdner() {
    QString ordner = qEnvironmentVariable("KULISSO_DATEN");
    if (ordner.isEmpty()) ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    legePrivatenOrdnerAn(ordner);
    return QDir(ordner).absolutePath();
}

// Everything the start-up makes for the whole run. Owned by the window's content
// area, so it ends with the window (and a test's window).
class KulissoLauf : public QObject {
public:
    KulissoLauf(KulissoHost& host) : QObject(&host.ansicht), bote_(&host.bote), ansicht_(&host.ansicht) {
        setObjectName(QStringLiteral("kulisso-lauf"));
    }
    // The views read the state until they go: they go first.
    ~KulissoLauf() override {
        delete wurzel_.data();
        // The session ends before its memory: its stop forgets the remembered session.
        delete sitzung_.data();
    }

    // The application state and then the root view with the shell; the error page
    // instead when the state cannot start.
    void zustandStarten() {
        auto* state = new AppState({}, {}, this);
        // What the first screen does not show waits for its first frame.
        state->setErstesBildAbwarten(true);
        std::exception_ptr fehler;
        try {
            state->init();
        } catch (...) {
            fehler = std::current_exception();
        }
        // The live-session service joins before the time code, the surtitle output
        // service after it, each created once and wired to the state; a remembered live
        // session is resumed only after exactly one crash in a row.
        if (!fehler && !sitzung_) sitzungStarten(*state);

        // Time code: made once for the whole run and loaded before the root view, which
        // may resume chasing; every screen finds it on the root view.
        if (!fehler && !timecode_) {
            timecode_ = new TimecodeService(this);
            timecode_->load();
        }
        // Surtitle outputs: one service for the run, loaded before the root view, so a
        // change made just before quitting is saved by its own quit handler.
        if (!fehler && !ausgabe_) {
            ausgabe_ = new AusgabeDienst(Kanal(QStringLiteral("kulisso/ausgabe"), *bote_), this);
            ausgabe_->laden();
            // The editor's inspector previews a title in the chosen output's picture;
            // "Beispiel übernehmen" takes the outputs' sample titles.
            UebertitelBearbeiten::vorschauFabrik = [d = QPointer<AusgabeDienst>(ausgabe_)](const UebertitelTitel& t,
                                                                                             QWidget* eltern) -> QWidget* {
                auto* bild = new UebertitelBild(eltern);
                const AusgabeKonfig k = d && d->gewaehlt() ? *d->gewaehlt() : AusgabeKonfig::neu();
                bild->setzen({k, d ? d->bildGroesse(k) : QSizeF(1920, 1080), t, true, false, false, {}});
                return bild;
            };
            UebertitelBearbeiten::beispielTitel = [] { return probeTitel(); };
        }
        // PDF text for the surtitle import: the client listens for the host's progress.
        if (!fehler) PdfTextLeser::instanz().einrichten(Kanal(QStringLiteral("kulisso/pdftext"), *bote_));
        if (!wurzel_) wurzelBauen();
        if (fehler) {
            CrashLog::record(fehler, std::nullopt, CrashLog::tagZone());
            const QString ordner = state->supportDir.isEmpty() ? supportOrdner() : state->supportDir;
            delete state;
            wurzel_->setDarstellungsQuelle({});
            wurzel_->aufbauen();
            wurzel_->setStartseite(new StartFehlerSeite(fehler, ordner, [this] {
                // After a restored backup: the whole start of the state once more.
                QMetaObject::invokeMethod(this, [this] { zustandStarten(); }, Qt::QueuedConnection);
            }));
            return;
        }
        state_ = state;

        timecode_->anmeldenBei(wurzel_.data());

        wurzel_->setDarstellungsQuelle([state] { return Darstellung{state->darkMode, state->appLocale}; });
        connect(state, &AppState::changed, wurzel_.data(), &KulissoApp::aufbauen);
        wurzel_->aufbauen();
        auto* shell = new MainShell(*state);
        if (sitzung_) sitzungAnShellBinden(*shell, *sitzung_, *state);
        shell->beiSeite(tabs::vorstellung, [s = sitzung_](QWidget* seite) {
            if (auto* vs = seite->findChild<VorstellungScreen*>()) vs->setSitzung(s);
        });
        shell->setDateiKanal(Kanal(QStringLiteral("kulisso/dateien"), *bote_));
        // The surtitle tab: the screen with its four views on the one output service.
        shell->setSeitenBauer(tabs::uebertitel, [state, a = ausgabe_] { return new UebertitelScreen(*state, *a); });
        wurzel_->setStartseite(shell);
    }

private:
    void sitzungStarten(AppState& state) {
        sitzung_ = new SyncService(echteSyncZeit(), this);
        sitzungVerdrahten(*sitzung_, state);
        try {
            merken_ = std::make_unique<SitzungMerken>(state.supportDir + QStringLiteral("/kulisso/live_sitzung.json"));
            SitzungMerken* merken = merken_.get();
            // Its last request (the session's stop forgets it) ends with the save.
            beimAbschluss(AbschlussStufe::speichern, this, [merken] { merken->abwarten(); });
            sitzung_->onMerken = [merken](const std::optional<Json>& r) { merken->merken(r); };
            QPointer<SyncService> dienst = sitzung_.data();
            const bool einAbsturz = AbsturzWache::absturzZaehler() == 1;
            merken->lesen([dienst, merken, einAbsturz](std::optional<Json> r) {
                if (!r || !dienst) return;
                if (einAbsturz)
                    dienst->wiederAufnehmen(*r);
                else
                    merken->vergessen();
            });
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("sitzung-wiederaufnehmen"));
        }
    }

    void wurzelBauen() {
        wurzel_ = new KulissoApp(ansicht_);
        ansicht_->layout()->addWidget(wurzel_);
    }

    QPointer<Bote> bote_;
    QWidget* ansicht_;
    QPointer<KulissoApp> wurzel_;
    QPointer<AppState> state_;
    QPointer<TimecodeService> timecode_;
    QPointer<AusgabeDienst> ausgabe_;
    QPointer<SyncService> sitzung_;
    std::unique_ptr<SitzungMerken> merken_;
};

void lauf(KulissoHost& host) {
    // Show files named on the command line wait until the shell stands.
    QStringList shows;
    for (const QString& arg : host.argumente)
        if (istShowDatei(arg)) shows.append(QFileInfo(arg).absoluteFilePath());
    DateienOeffnen::vormerken(shows);

    // Decoded images: 400 MiB at most.
    QPixmapCache::setCacheLimit(400 * 1024);

    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QStringLiteral("?");
    const QString build = buildNummer();
    CrashLog::init(version, build, supportOrdner());
    // A data folder that cannot be written (read-only, full): the log goes to a private
    // folder in the temporary directory, so the error page can name a log that exists.
    if (!CrashLog::pfad())
        CrashLog::init(version, build, QDir::tempPath() + QStringLiteral("/kulisso-diagnose-") + QString::number(::getuid()));

    installiereFehlerHaken();
    installiereFehlerbild();

    AbsturzWache::laufBeginnt();
    mpvPfadFestlegen();
    // The licence page lists what this build links; its table is read lazily.
    drittlizenzenAnmelden();

    auto* lauf = new KulissoLauf(host);
    lauf->zustandStarten();
}

}  // namespace

void kulissoMain(KulissoHost& host) {
    // The guarded zone: whatever escapes the start-up is recorded, never thrown at the host.
    geschuetzt([&host] { lauf(host); }, CrashLog::tagZone());
}

bool uebertitelAusgabe(Bote& bote, QWidget& flaeche) {
    auto* app = new AusgabeFensterApp(bote, &flaeche);
    if (flaeche.layout())
        flaeche.layout()->addWidget(app);
    else
        app->resize(flaeche.size());
    return true;
}

}  // namespace kulisso
