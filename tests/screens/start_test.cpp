// The start-up: a window with the real shell and a loaded state, the crash log's
// header, the error page when the box is locked or unreadable, and show files given
// to the program.

#include "shell_hilfe.h"
#include "services/timecode/timecode_service.h"

#include "screens/shell/start_fehler_seite.h"
#include "utils/absturz/absturz_wache.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/host/mpv_pfad.h"
#include "views/dialoge/hinweise.h"
#include "gemeinsam/warten.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QProcess>
#include <QStackedWidget>

using namespace kulisso;
using namespace kulisso::test;

namespace {

QString lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void schreiben(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

QByteArray showDatei(const QString& name) {
    Production p;
    p.name = name;
    Scene s;
    s.title = QStringLiteral("Prolog");
    p.scenes.append(s);
    return QByteArray::fromStdString(p.toJson().dump());
}

class Start : public ShellTest {};

}  // namespace

TEST_F(Start, FensterStehtMitGeladenemZustandUndProtokollkopf) {
    starten();
    ASSERT_NE(shell(), nullptr);
    ASSERT_NE(state(), nullptr);
    EXPECT_TRUE(state()->boxReady);
    EXPECT_EQ(state()->supportDir, QDir(ordner_.path()).absolutePath());
    EXPECT_FALSE(state()->productions.isEmpty());
    EXPECT_TRUE(QFile::exists(ordner_.path() + "/kulisso.quelm"));
    EXPECT_EQ(AbsturzWache::absturzZaehler(), 0);

    const QString protokoll = lesen(ordner_.path() + "/crash_log.txt");
    EXPECT_TRUE(protokoll.contains("Start")) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(" · Kulisso ")) << protokoll.toStdString();

    // The shell fills the window and shows the twelve tabs and the sidebar.
    ASSERT_TRUE(warteBis([&] { return shell()->isVisible() && shell()->width() >= 1000; }));
    EXPECT_TRUE(shell()->sidebar()->isVisible());
    EXPECT_EQ(shell()->seitenBereich()->stapel()->count(), 12);
}

TEST_F(Start, ZeitcodeDienstGeladenUndFuerJedeAnsichtDa) {
    {
        QSettings s;
        s.setValue("tcMode", 1);
        s.setValue("tcRate", 3);
        s.setValue("tcOut", "Pult");
    }
    starten();
    ASSERT_NE(shell(), nullptr);
    TimecodeService* tc = TimecodeService::von(shell());
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->mode, TcMode::master);
    EXPECT_EQ(tc->rate, SmpteRate::fps30);
    EXPECT_EQ(tc->outDevice, "Pult");
    EXPECT_FALSE(tc->running);  // the master never starts by itself
    EXPECT_EQ(TimecodeService::von(shell()->sidebar()), tc);
}

TEST_F(Start, ZweiterStartNachAbsturzZaehltEins) {
    starten();
    ASSERT_NE(shell(), nullptr);
    // The run above never ended cleanly: the next start counts one crash.
    fenster_.reset();
    starten();
    EXPECT_EQ(AbsturzWache::absturzZaehler(), 1);
    AbsturzWache::laufEndetSauber();
    EXPECT_EQ(AbsturzWache::absturzZaehler(), 0);
}

TEST_F(Start, GesperrteBoxZeigtDieFehlerseite) {
    // Another Kulisso holds the box.
    AppState anderer(ordner_.path());
    anderer.init();

    starten();
    EXPECT_EQ(shell(), nullptr);
    auto* seite = fenster_->findChild<StartFehlerSeite*>();
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->art(), StartFehlerArt::Gesperrt);
    EXPECT_EQ(seite->titel(), "Kulisso läuft bereits");
    EXPECT_TRUE(seite->erklaerung().contains("Ein anderes Kulisso")) << seite->erklaerung().toStdString();
    EXPECT_NE(seite->findChild<QWidget*>("start-fehler-beenden"), nullptr);
    EXPECT_TRUE(seite->sicherungen().isEmpty());
    EXPECT_TRUE(lesen(ordner_.path() + "/crash_log.txt").contains("(Zone)"));

    const QImage bild = bildSpeichern(fenster_.get(), "start_fehler");
    EXPECT_GE(bild.width(), 1000);
    EXPECT_TRUE(seite->findChild<QLabel*>("start-fehler-titel")->isVisible());
}

TEST_F(Start, FehlerArtenNachUrsache) {
    auto art = [](auto fehler) { return startFehlerArt(std::make_exception_ptr(fehler)); };
    EXPECT_EQ(art(QuelmFileError("lock", "/x/kulisso.lock", 11)), StartFehlerArt::Gesperrt);
    EXPECT_EQ(art(QuelmFileError("open", "/x/kulisso.quelm", 13)), StartFehlerArt::Sonstiges);
    EXPECT_EQ(art(QuelmError("Malformed UTF-8 in a key.")), StartFehlerArt::Beschaedigt);
    EXPECT_EQ(art(JsonTypFehler("Production", "Objekt erwartet")), StartFehlerArt::Beschaedigt);
    EXPECT_EQ(art(std::runtime_error("anders")), StartFehlerArt::Sonstiges);
}

TEST_F(Start, BeschaedigteDatenBietenSicherungenAnUndSpielenSieEin) {
    const QString box = ordner_.path() + "/kulisso.quelm";
    const QString sicherungen = ordner_.path() + "/backups";
    QDir().mkpath(sicherungen);
    schreiben(box, "kaputt");
    schreiben(sicherungen + "/kulisso_2026-01-01T10-00-00.quelm", "gut, alt");
    schreiben(sicherungen + "/kulisso_2026-01-02T10-00-00.quelm", "gut, neu");
    // The copy the failed start made of the damaged box is no way back.
    schreiben(sicherungen + "/kulisso_2026-01-03T10-00-00.quelm", "kaputt");

    int neuGestartet = 0;
    StartFehlerSeite seite(std::make_exception_ptr(QuelmError("Unsupported key type.")), ordner_.path(),
                           [&] { ++neuGestartet; });
    EXPECT_EQ(seite.art(), StartFehlerArt::Beschaedigt);
    ASSERT_EQ(seite.sicherungen(), (QStringList{sicherungen + "/kulisso_2026-01-02T10-00-00.quelm",
                                                sicherungen + "/kulisso_2026-01-01T10-00-00.quelm"}));
    EXPECT_TRUE(seite.erklaerung().contains("Sicherung")) << seite.erklaerung().toStdString();
    {
        // Each backup's time in the 24-hour form, also on a system with a 12-hour locale.
        const QLocale vorher;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        {
            QFile f(sicherungen + "/kulisso_2026-01-02T10-00-00.quelm");
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(21, 5)), QFileDevice::FileModificationTime));
        }
        StartFehlerSeite englisch(std::make_exception_ptr(QuelmError("Unsupported key type.")), ordner_.path(), [] {});
        QLocale::setDefault(vorher);
        QStringList zeiten;
        for (const QLabel* l : englisch.findChildren<QLabel*>())
            if (l->text().contains(u"kulisso_2026-01-02")) zeiten << l->text();
        ASSERT_EQ(zeiten.size(), 1);
        EXPECT_TRUE(zeiten.first().startsWith(u"02.01.2026, 21:05")) << zeiten.first().toStdString();
    }

    seite.wiederherstellen(seite.sicherungen().first());
    EXPECT_EQ(neuGestartet, 1);
    EXPECT_EQ(lesen(box), "gut, neu");
    // The damaged box is kept beside it.
    const QStringList beschaedigt = QDir(ordner_.path()).entryList({"kulisso.quelm.beschaedigt-*"});
    ASSERT_EQ(beschaedigt.size(), 1);
    EXPECT_EQ(lesen(ordner_.path() + "/" + beschaedigt.first()), "kaputt");
}

TEST_F(Start, ShowDateiDerBefehlszeileWirdGeoeffnet) {
    const QString datei = ordner_.path() + "/Faust.KULISSO";
    schreiben(datei, showDatei("Faust"));
    starten({datei, ordner_.path() + "/fehlt.kulissozip", "--option"});
    ASSERT_NE(state(), nullptr);
    ASSERT_TRUE(warteBis([&] {
        return std::any_of(state()->productions.begin(), state()->productions.end(),
                           [](const Production& p) { return p.name == "Faust"; });
    }));
    EXPECT_EQ(state()->currentProduction()->name, "Faust");
    EXPECT_TRUE(DateienOeffnen::wartend().isEmpty());
}

TEST_F(Start, DateienDesHostsVorDenenDerBefehlszeile) {
    QStringList reihenfolge;
    DateienOeffnen::vormerken({"C"});
    // The host's end: it had queued A and B.
    Kanal(QStringLiteral("kulisso/dateien"), leitung_.hostSeite)
        .setzeBehandler([](const KanalAufruf& a, KanalErgebnis e) {
            if (a.methode == "abholen") e.wert(QVariantList{"A", "B"});
            else e.wert();
        });
    DateienOeffnen::einrichten(Kanal(QStringLiteral("kulisso/dateien"), leitung_.appSeite),
                               [&](const QString& p) { reihenfolge.append(p); });
    ASSERT_TRUE(warteBis([&] { return reihenfolge.size() == 3; }));
    EXPECT_EQ(reihenfolge, (QStringList{"A", "B", "C"}));
    // Later files from the desktop go straight to the handler.
    QObject kontext;
    leitung_.hostSeite.rufe("kulisso/dateien", "oeffnen", QVariantList{"D", 5, "E"}, &kontext);
    ASSERT_TRUE(warteBis([&] { return reihenfolge.size() == 5; }));
    EXPECT_EQ(reihenfolge.mid(3), (QStringList{"D", "E"}));
}

TEST_F(Start, ShowDateiErkennung) {
    const QString da = ordner_.path() + "/a.Kulisso";
    schreiben(da, "{}");
    EXPECT_TRUE(istShowDatei(da));
    EXPECT_FALSE(istShowDatei(ordner_.path() + "/nicht.kulissozip"));
    EXPECT_FALSE(istShowDatei("--hilfe"));
    EXPECT_FALSE(istShowDatei(".kulis"));
    EXPECT_FALSE(istShowDatei(ordner_.path()));  // a folder
    // Outside a bundle there is no bundled media library; the environment stays.
    qunsetenv("LIBMPV_LIBRARY_PATH");
    EXPECT_FALSE(mpvPfad().has_value());
    mpvPfadFestlegen();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LIBMPV_LIBRARY_PATH"));
}

// Two real programs: the first opens the show named on its command line, a second
// start hands its show to the first and ends.
TEST_F(Start, ZweiterProzessGibtSeineShowDemErstenProgramm) {
    QTemporaryDir laufzeit;
    QFile::setPermissions(laufzeit.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("XDG_RUNTIME_DIR", laufzeit.path());
    umgebung.insert("QT_QPA_PLATFORM", "offscreen");
    umgebung.insert("KULISSO_DATEN", ordner_.path());
    umgebung.insert("XDG_CONFIG_HOME", einstellungen_.path());
    const QString eins = ordner_.path() + "/eins.kulisso";
    const QString zwei = ordner_.path() + "/zwei.kulisso";
    schreiben(eins, showDatei("Erste Show"));
    schreiben(zwei, showDatei("Zweite Show"));

    QProcess erster;
    erster.setProcessEnvironment(umgebung);
    erster.start(KULISSO_PROGRAMM, {eins});
    ASSERT_TRUE(erster.waitForStarted(30000));
    // The first instance stands once its crash log has its header, and has taken its show
    // once the box holds it (written 300 ms after the import).
    const auto inDerBox = [&](const QByteArray& name) {
        QFile box(ordner_.path() + "/kulisso.quelm");
        return box.open(QIODevice::ReadOnly) && box.readAll().contains(name);
    };
    ASSERT_TRUE(warteBis([&] { return lesen(ordner_.path() + "/crash_log.txt").contains("Start"); }));
    ASSERT_TRUE(warteBis([&] { return inDerBox("Erste Show"); }));

    QProcess zweiter;
    zweiter.setProcessEnvironment(umgebung);
    zweiter.start(KULISSO_PROGRAMM, {zwei});
    ASSERT_TRUE(zweiter.waitForFinished(60000));
    EXPECT_EQ(zweiter.exitCode(), 0) << zweiter.readAllStandardError().toStdString();

    // Both shows end up in the first program's box.
    EXPECT_TRUE(warteBis([&] { return inDerBox("Zweite Show"); }));
    erster.terminate();
    ASSERT_TRUE(erster.waitForFinished(60000));
    AppState nachher(ordner_.path());
    nachher.init();
    QStringList namen;
    for (const Production& p : nachher.productions) namen.append(p.name);
    EXPECT_TRUE(namen.contains("Erste Show")) << namen.join(", ").toStdString();
    EXPECT_TRUE(namen.contains("Zweite Show")) << namen.join(", ").toStdString();
}

// A data folder that cannot be written: the cause is a long path. Title, explanation and
// cause show whole at a small and a large window (no label is given less room than its
// text needs, no unbreakable run is wider than its label), and the log named is one
// that was written; without one none is named.
TEST_F(Start, FehlerseiteZeigtAllesUndEinenSchreibbarenLogPfad) {
    const QString tief = ordner_.path() + QStringLiteral("/ein/sehr/tief/verschachtelter/ordner/mit/langen/namen/"
                                                          "fuer/die/daten/von/kulisso/auf/einem/schreibgeschuetzten/laufwerk");
    const std::exception_ptr fehler =
        std::make_exception_ptr(QuelmFileError(QStringLiteral("open"), tief + QStringLiteral("/kulisso.quelm"), EROFS));
    for (const QSize groesse : {QSize(640, 480), QSize(1280, 800)}) {
        SCOPED_TRACE(groesse.width());
        QWidget fenster;
        fenster.resize(groesse);
        auto* l = new QVBoxLayout(&fenster);
        auto* seite = new StartFehlerSeite(fehler, tief, [] {}, &fenster);
        l->addWidget(seite);
        fenster.show();
        QCoreApplication::processEvents();
        for (const char* name : {"start-fehler-titel", "start-fehler-text", "start-fehler-ursache"}) {
            SCOPED_TRACE(name);
            auto* label = seite->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            const QFontMetrics fm(label->font());
            for (const QString& stueck : label->text().split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+"))))
                EXPECT_LE(fm.horizontalAdvance(stueck), label->width()) << stueck.toStdString();
        }
    }

    // The log is named only when it was written.
    const std::optional<QString> log = CrashLog::pfad();
    StartFehlerSeite seite(fehler, tief, [] {});
    if (log) {
        EXPECT_TRUE(seite.erklaerung().contains(*log)) << seite.erklaerung().toStdString();
        EXPECT_TRUE(QFileInfo(*log).isFile());
    }
    CrashLog::init(QStringLiteral("t"), QStringLiteral("t"), QStringLiteral("/proc/nicht-schreibbar"));
    ASSERT_FALSE(CrashLog::pfad());
    EXPECT_TRUE(seite.erklaerung().startsWith(QStringLiteral("Ein Diagnose-Protokoll ließ sich nicht schreiben")))
        << seite.erklaerung().toStdString();
    if (log) CrashLog::init(QStringLiteral("t"), QStringLiteral("t"), QFileInfo(*log).absolutePath());
}

// A move import that died half-way left its journal: the old prompt book set aside and
// the new one in its place, the new box still beside. The start, before it reads
// anything, takes both back and the window says so in its language.
TEST_F(Start, UnterbrochenerUmzugWirdZurueckgenommenUndGemeldet) {
    const QString d = ordner_.path();
    // The data as they were, through a start of their own.
    {
        AppState vorher(d);
        vorher.init();
        vorher.currentProduction()->name = QStringLiteral("Hier");
        vorher.persistAndNotify();
        ASSERT_TRUE(vorher.vorDemBeenden());
        vorher.dispose();
    }
    QDir().mkpath(d + "/kulisso/textbooks");
    QDir().mkpath(d + "/.umzug-AbC123");
    QDir().mkpath(d + "/umbenennungen");
    schreiben(d + "/kulisso/textbooks/a.pdf.alt-17", "%PDF-alt");
    schreiben(d + "/kulisso/textbooks/a.pdf", "%PDF-neu");
    schreiben(d + "/kulisso/textbooks/b.pdf.teil-17", "%PDF-neu-b");
    schreiben(d + "/.umzug-AbC123/kulisso.quelm", "die Datenbank des anderen Rechners");
    schreiben(d + "/umbenennungen/umzug-17.json",
              QStringLiteral(R"({"version": 1, "art": "umzug", "wurzel": "%1", "richtung": "zurueck", "stand": "laeuft",
                  "eigeneNeue": true, "alteBehalten": false, "einzeln": false,
                  "schritte": [{"neu": "kulisso/textbooks/a.pdf.teil-17", "ziel": "kulisso/textbooks/a.pdf",
                                "alt": "kulisso/textbooks/a.pdf.alt-17"},
                               {"neu": "kulisso/textbooks/b.pdf.teil-17", "ziel": "kulisso/textbooks/b.pdf"},
                               {"neu": ".umzug-AbC123/kulisso.quelm", "ziel": "kulisso.quelm", "alt": "kulisso.quelm.alt-17"}],
                  "ordner": [], "reste": [".umzug-AbC123"]})")
                  .arg(QDir(d).absolutePath())
                  .toUtf8());

    starten();
    ASSERT_NE(shell(), nullptr);
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_TRUE(warteBis([&] {
        if (host->karte() && host->karte()->objectName() != "unterbrochen") host->verbergen();
        return host->karte() && host->karte()->objectName() == "unterbrochen";
    }));
    EXPECT_EQ(host->karte()->text(), "Der Umzug wurde beim letzten Mal unterbrochen und ist zurückgenommen: Die Daten sind wieder "
                                     "die dieses Rechners, wie vor dem Umzug.");
    EXPECT_EQ(state()->currentProduction()->name, "Hier");
    EXPECT_EQ(lesen(d + "/kulisso/textbooks/a.pdf"), "%PDF-alt");
    EXPECT_EQ(QDir(d + "/kulisso/textbooks").entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
    EXPECT_FALSE(QFileInfo::exists(d + "/.umzug-AbC123"));
    EXPECT_EQ(QDir(d + "/umbenennungen").entryList(QDir::Files | QDir::Hidden), QStringList{".laufend"});
}
