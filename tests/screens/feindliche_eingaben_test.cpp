// Show files and packages from other people, through the way the desktop opens them
// (the started program, `showDateiOeffnen`): each is refused with its notice or imported
// with media names only; the program stays alive, nothing private is copied, nothing is
// written outside the program's folders and the productions already held stay as they were.

#include "shell_hilfe.h"

#include "providers/pakete/app_state_papierkorb.h"
#include "services/pakete/produktions_ordner.h"
#include "utils/dateien/show_paket.h"
#include "views/dialoge/hinweise.h"
#include "gemeinsam/warten.h"

#include <QDirIterator>
#include <QPushButton>
#include <QtEndian>

#include <zip.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace kulisso;
using namespace kulisso::test;

namespace {

const QByteArray kGeheim = "GEHEIM-4711-nur-fuer-den-besitzer";

QByteArray tiefeListen(int tiefe) { return QByteArray(tiefe, '[') + QByteArray(tiefe, ']'); }

void legeDateiAn(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

void legeZipAn(const QString& pfad, const QList<std::pair<QString, QByteArray>>& eintraege) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, inhalt] : eintraege)
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), zip_source_buffer(za, inhalt.constData(), zip_uint64_t(inhalt.size()), 0),
                               ZIP_FL_ENC_UTF_8),
                  0);
    ASSERT_EQ(zip_close(za), 0);
}

// Path -> bytes of every file below a folder.
QMap<QString, QByteArray> stand(const QString& ordner) {
    QMap<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        r.insert(p, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return r;
}

// The notice a call shows, with every earlier one out of the way. Files are read and
// packages unpacked off the window's thread: the notice comes when that is done.
template <class F>
QString hinweisVon(HinweisHost* host, F aufruf) {
    while (host->karte() || host->wartend() > 0) host->verbergen();
    aufruf();
    warteBis([&] { return host->karte() != nullptr; });
    return host->karte() ? host->karte()->text() : QString();
}

class FeindlicheEingaben : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(zuhause_.isValid() && draussen_.isValid());
        // The production folders go below HOME; here that is the test's own.
        altesHome_ = qgetenv("HOME");
        qputenv("HOME", zuhause_.path().toUtf8());
    }
    void TearDown() override {
        ShellTest::TearDown();
        qputenv("HOME", altesHome_);
    }

    QString draussen(const QString& rel) const { return draussen_.filePath(rel); }

    QTemporaryDir zuhause_;
    QTemporaryDir draussen_;  // where the files from other people lie
    QByteArray altesHome_;
};

TEST_F(FeindlicheEingaben, JedeEingabeAbgelehntOderNurMitNamen) {
    // A file of the user that only its owner may read, beside what came from outside.
    const QString privat = zuhause_.filePath("privat/kontakte.txt");
    legeDateiAn(privat, kGeheim);
    ::chmod(QFile::encodeName(privat).constData(), 0600);
    legeDateiAn(draussen("Show/Show.kulisso.medien/buehne.jpg"), "BUEHNE");

    auto show = [](const QString& medien, const QString& weiter = {}) {
        return QByteArray(R"({"id":"fremd-)" + QByteArray::number(qHash(medien + weiter)) + R"(","name":"Fremd","scenes":[],)" +
                          R"("rehearsalNotes":[{"id":"n1","photoPath":")" + medien.toUtf8() + R"("}])" + weiter.toUtf8() + "}");
    };
    const QByteArray tief = R"({"id":"t","name":"Tief","plan":)" + tiefeListen(100000) + "}";
    legeDateiAn(draussen("tief.kulisso"), tief);
    legeDateiAn(draussen("shadow.kulisso"), show("/etc/shadow"));
    legeDateiAn(draussen("privat.kulisso"), show(privat));
    legeDateiAn(draussen("environ.kulisso"), show("/proc/self/environ"));
    legeDateiAn(draussen("buch.kulisso"), show("x.jpg", R"(,"textbookPdfFile":"../../../../etc/shadow")"));
    legeDateiAn(draussen("Show/Show.kulisso"), show("/Users/jemand/Desktop/buehne.jpg"));
    legeDateiAn(draussen("kaputt.kulisso"), "{\"id\": ");
    {
        QFile gross(draussen("riesig.kulisso"));  // sparse: its size alone is refused
        ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
        ASSERT_TRUE(gross.resize(PaketGrenzen{}.json + 1));
    }
    legeZipAn(draussen("tief.kulissozip"), {{"produktion.json", tief}});
    legeZipAn(draussen("ausbruch.kulissozip"), {{"produktion.json", show("a.jpg")}, {"medien/../../ausbruch.txt", "X"}});
    legeZipAn(draussen("pfade.kulissozip"), {{"produktion.json", show(privat)}, {"medien/a.jpg", "A"}});
    legeZipAn(draussen("grossjson.kulissozip"), {{"produktion.json", show("a.jpg") + QByteArray(PaketGrenzen{}.json, ' ')}});

    starten();
    ASSERT_NE(shell(), nullptr);
    AppState& s = *state();
    AppStatePapierkorb::setProduktionsOrdner(s, zuhause_.filePath("Produktionen"));
    const Json vorher = s.productions.first().toJson();
    const qsizetype anzahlVorher = s.productions.size();
    const AppLocalizations& l = AppLocalizations::of(shell());
    const QString paketMedien = s.supportDir + "/kulisso/paket_medien";
    const auto draussenVorher = stand(draussen_.path());

    struct Fall {
        const char* datei;
        QString meldung;          // the notice, or its beginning
        QString grund;            // part of the notice after the beginning; empty: the whole text
        QStringList medien = {};  // the new production's media values; nothing imported when empty
    };
    const QString importiert = l.waehle("Produktion importiert", "Production imported");
    const QString ungueltig = l.waehle("Import fehlgeschlagen, ungültige Datei", "Import failed, invalid file");
    const QString einspielen = l.waehle("Einspielen fehlgeschlagen: ", "Import failed: ");
    const QString paketOk = l.waehle("Show-Paket eingespielt: Medien liegen jetzt auf diesem Rechner.",
                                     "Show package restored, the media are now on this computer.");
    const std::vector<Fall> faelle = {
        {"tief.kulisso", ungueltig, {}},
        {"kaputt.kulisso", ungueltig, {}},
        {"riesig.kulisso", l.waehle("Import fehlgeschlagen: Die Datei ist zu groß", "Import failed: the file is too large"), "128 MB"},
        {"shadow.kulisso", importiert, {}, {"shadow"}},
        {"privat.kulisso", importiert, {}, {"kontakte.txt"}},
        {"environ.kulisso", importiert, {}, {"environ"}},
        {"buch.kulisso", importiert, {}, {"x.jpg"}},
        {"Show/Show.kulisso", importiert, {}, {draussen("Show/Show.kulisso.medien/buehne.jpg")}},
        {"tief.kulissozip", einspielen, l.waehle("tiefer als 512 Ebenen", "deeper than 512 levels")},
        {"ausbruch.kulissozip", einspielen, "medien/../../ausbruch.txt"},
        {"grossjson.kulissozip", einspielen, l.waehle("zu groß", "too large")},
        {"pfade.kulissozip", paketOk, {}, {"kontakte.txt"}},
    };
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_NE(host, nullptr);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        const qsizetype anzahl = s.productions.size();
        const QString text = hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen(f.datei)); });
        if (f.grund.isEmpty()) EXPECT_EQ(text, f.meldung);
        else EXPECT_TRUE(text.startsWith(f.meldung) && text.contains(f.grund)) << text.toStdString();
        if (f.medien.isEmpty()) {
            EXPECT_EQ(s.productions.size(), anzahl);
            continue;
        }
        ASSERT_EQ(s.productions.size(), anzahl + 1);
        const QSet<QString> werte = ProduktionsOrdner::medienPfade(s.productions.last().toJson());
        EXPECT_EQ(werte, QSet<QString>(f.medien.begin(), f.medien.end()));
        EXPECT_FALSE(s.productions.last().textbookPdfFile.contains(u'/'));
    }

    // The mirror of every production: nothing from the private file, /etc or /proc.
    AppStatePapierkorb::ordnerJetztSchreiben(s);
    ASSERT_TRUE(warteBis([&] { return s._ordnerOffen == 0 && s.ordnerZuletzt.has_value(); }));
    const auto gespiegelt = stand(zuhause_.filePath("Produktionen"));
    ASSERT_FALSE(gespiegelt.isEmpty());
    // What the user's own production folder carried beside its show file is mirrored.
    bool buehne = false;
    for (const auto& [pfad, inhalt] : gespiegelt.asKeyValueRange()) buehne |= pfad.endsWith("/buehne.jpg") && inhalt == "BUEHNE";
    EXPECT_TRUE(buehne) << QStringList(gespiegelt.keys()).join("\n").toStdString();
    for (const auto& [pfad, inhalt] : gespiegelt.asKeyValueRange()) {
        EXPECT_FALSE(inhalt.contains(kGeheim)) << pfad.toStdString();
        EXPECT_FALSE(pfad.endsWith("/shadow") || pfad.endsWith("/environ") || pfad.endsWith("/kontakte.txt")) << pfad.toStdString();
    }
    for (const auto& [pfad, inhalt] : stand(s.supportDir).asKeyValueRange()) EXPECT_FALSE(inhalt.contains(kGeheim)) << pfad.toStdString();
    // Nothing changed where the files came from; only the package's own media were written.
    EXPECT_EQ(stand(draussen_.path()), draussenVorher);
    EXPECT_EQ(QDir(paketMedien).entryList(QDir::Files), QStringList{"a.jpg"});
    EXPECT_FALSE(QFileInfo::exists(s.supportDir + "/kulisso/ausbruch.txt"));
    EXPECT_FALSE(QFileInfo::exists(s.supportDir + "/ausbruch.txt"));

    // The program is alive and what it held before is as it was, also after a restart.
    EXPECT_EQ(s.productions.first().toJson(), vorher);
    EXPECT_EQ(s.productions.size(), anzahlVorher + 6);
    fenster_.reset();
    AppState danach(ordner_.path());
    danach.init();
    ASSERT_EQ(danach.productions.size(), anzahlVorher + 6);
    EXPECT_EQ(danach.productions.first().toJson(), vorher);
    danach.dispose();
}

TEST_F(FeindlicheEingaben, PaketUndShowDateiSprechenDieSpracheDesFensters) {
    starten();
    ASSERT_NE(shell(), nullptr);
    AppState& s = *state();
    // With the system's language (whatever it is here) both follow the window.
    s.appLocale.clear();
    setzeSprache(QString());
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisHost* host = HinweisHost::von(shell());
    legeDateiAn(draussen("kaputt.kulisso"), "nein");
    EXPECT_EQ(hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen("kaputt.kulisso")); }), l.waehle("Import fehlgeschlagen, ungültige Datei", "Import failed, invalid file"));
    EXPECT_EQ(hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen("fehlt.kulissozip")); }), l.waehle("Datei nicht gefunden.", "File not found."));
    legeZipAn(draussen("leer.kulissozip"), {{"medien/a.jpg", "A"}});
    EXPECT_EQ(hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen("leer.kulissozip")); }), l.waehle("Das ist kein Show-Paket (produktion.json fehlt).",
                                              "This is not a show package (produktion.json is missing)."));
    legeZipAn(draussen("unlesbar.kulissozip"), {{"produktion.json", R"({"id":"u","scenes":7})"}});
    EXPECT_EQ(hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen("unlesbar.kulissozip")); }), l.waehle("Die Produktion im Paket ist nicht lesbar.", "The production in the package cannot be read."));
}

// The support folder on a small file system of its own, filled to the last byte after the
// start: an import must not be told as a success, the save failure is told, and once
// there is room the next save writes the production. Mounting needs root, as the tests
// run; without the right to mount the test says so and is skipped.
class VollePlatte : public FeindlicheEingaben {
protected:
    void SetUp() override {
        FeindlicheEingaben::SetUp();
        ASSERT_TRUE(platte_.isValid());
        if (::mount("tmpfs", QFile::encodeName(platte_.path()).constData(), "tmpfs", 0, "size=8m,mode=0700") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
        gemountet_ = true;
        daten_ = platte_.path() + "/daten";
        qputenv("KULISSO_DATEN", daten_.toUtf8());
    }
    void TearDown() override {
        FeindlicheEingaben::TearDown();
        if (gemountet_) ::umount2(QFile::encodeName(platte_.path()).constData(), MNT_DETACH);
    }

    // Grows one file until the file system refuses another byte.
    void fuellen() {
        QFile f(platte_.path() + "/fuellung");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qint64 stueck = 1 << 20; stueck > 0; stueck /= 2) {
            const QByteArray block(stueck, 'F');
            while (f.write(block) == stueck) {
            }
        }
        f.close();
        QFile probe(platte_.path() + "/probe");
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        EXPECT_NE(probe.write("x", 1), 1) << "the file system still takes bytes";
    }
    void leeren() {
        QFile::remove(platte_.path() + "/fuellung");
        QFile::remove(platte_.path() + "/probe");
    }

    QTemporaryDir platte_;
    bool gemountet_ = false;
    QString daten_;
};

TEST_F(VollePlatte, ImportWirdNichtAlsErfolgGemeldet) {
    legeDateiAn(draussen("voll.kulisso"), R"({"id":"auf-voller-platte","name":"Auf voller Platte","scenes":[]})");
    starten();
    ASSERT_NE(shell(), nullptr);
    AppState& s = *state();
    ASSERT_EQ(s.supportDir, daten_);
    s.flushPendingSave();
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_NE(host, nullptr);

    fuellen();
    const QString text = hinweisVon(host, [&] { showDateiOeffnen(shell(), s, draussen("voll.kulisso")); });
    EXPECT_EQ(text, l.waehle("Importiert, aber nicht gespeichert: Der Datenträger ist voll oder nicht beschreibbar. "
                             "Kulisso versucht es beim nächsten Speichern erneut.",
                             "Imported but not saved: the disk is full or cannot be written. Kulisso will try again "
                             "with the next save."));
    // The save failure is told as well, after it.
    ASSERT_TRUE(warteBis([&] { return host->wartend() > 0 || (host->karte() && host->karte()->text() != text); }));
    if (host->karte() && host->karte()->text() == text) host->verbergen();
    ASSERT_TRUE(warteBis([&] { return host->karte() != nullptr; }));
    EXPECT_TRUE(host->karte()->text().startsWith(l.waehle("Speichern fehlgeschlagen", "Saving failed"))) << host->karte()->text().toStdString();

    // Room again: the next save writes it, and a restart finds it.
    leeren();
    s._save();
    s.flushPendingSave();
    EXPECT_TRUE(s.vorDemBeenden());
    fenster_.reset();
    AppState danach(daten_);
    danach.init();
    EXPECT_NE(danach.productionById("auf-voller-platte"), nullptr);
    danach.dispose();
}

// The card of that name, once it shows; the cards before it are put out of the way.
HinweisKarte* karteNamens(HinweisHost* host, const QString& name) {
    warteBis([&] {
        if (host->karte() && host->karte()->objectName() != name) host->verbergen();
        return host->karte() && host->karte()->objectName() == name;
    });
    return host->karte() && host->karte()->objectName() == name ? host->karte() : nullptr;
}

// A support folder whose box was saved with productions, copied as a backup of an earlier
// day; `box` then takes the box file's place.
QStringList bereiteBoxVor(const QString& ordner, const std::function<QByteArray(const QByteArray&)>& box) {
    QStringList namen;
    {
        AppState vorher(ordner);
        vorher.init();
        vorher.newProduction(QStringLiteral("Alpha"));
        vorher.flushPendingSave();
        for (const Production& p : vorher.productions) namen << p.name;
        EXPECT_TRUE(vorher.vorDemBeenden());
        vorher.dispose();
    }
    QFile f(ordner + "/kulisso.quelm");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gut = f.readAll();
    f.close();
    QDir(ordner + "/backups").removeRecursively();
    legeDateiAn(ordner + "/backups/kulisso_2020-01-01T00-00-00.quelm", gut);
    legeDateiAn(ordner + "/kulisso.quelm", box(gut));
    return namen;
}

using BoxBeimStart = FeindlicheEingaben;

TEST_F(BoxBeimStart, BeschaedigteBoxWirdBeimStartGemeldet) {
    // One flipped bit in the value of the first frame, which a later one replaces.
    bereiteBoxVor(ordner_.path(), [](QByteArray b) {
        const quint32 laenge = qFromLittleEndian<quint32>(b.constData());
        b[laenge - 6] = char(b[laenge - 6] ^ 0x01);
        return b;
    });
    starten();
    ASSERT_NE(shell(), nullptr);
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisKarte* karte = karteNamens(HinweisHost::von(shell()), "box-befund");
    ASSERT_NE(karte, nullptr);
    const QStringList kopien = QDir(ordner_.path()).entryList({"kulisso.quelm.beschaedigt-*"}, QDir::Files);
    ASSERT_EQ(kopien.size(), 1);
    EXPECT_TRUE(karte->text().startsWith(l.waehle("Die Datenbank war beschädigt und wurde repariert.",
                                                  "The database was damaged and has been repaired.")))
        << karte->text().toStdString();
    EXPECT_TRUE(karte->text().contains(ordner_.filePath(kopien.first()))) << karte->text().toStdString();
    EXPECT_EQ(karte->aktionKnopf(), nullptr);
}

// Every start that finds a torn tail keeps a whole copy of the box as it was, beside it:
// the newest three stay, readable by the user alone, and the notice says where they lie.
TEST_F(BoxBeimStart, KopienBeschaedigterDatenBleibenBegrenztUndPrivat) {
    const auto zerreissen = [&] {
        QFile f(ordner_.path() + "/kulisso.quelm");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray("\x30\x00\x00", 3));  // a frame cut short after its first bytes
    };
    bereiteBoxVor(ordner_.path(), [](const QByteArray& b) { return b; });
    for (int start = 0; start < 5; ++start) {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        zerreissen();
        starten();
        ASSERT_NE(shell(), nullptr);
    }
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisKarte* karte = karteNamens(HinweisHost::von(shell()), "box-befund");
    ASSERT_NE(karte, nullptr);
    const QStringList kopien = QDir(ordner_.path()).entryList({"kulisso.quelm.beschaedigt-*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kopien.size(), 3) << kopien.join(", ").toStdString();
    for (const QString& k : kopien) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(ordner_.filePath(k)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << k.toStdString();
    }
    // The newest is the one this start made, and the notice names it and their folder.
    EXPECT_TRUE(karte->text().contains(ordner_.filePath(kopien.last()))) << karte->text().toStdString();
    EXPECT_TRUE(karte->text().contains(l.waehle("Kulisso behält die 3 neuesten solchen Kopien im Ordner ",
                                                "Kulisso keeps the 3 newest such copies in the folder ") +
                                       QDir(ordner_.path()).absolutePath() + l.waehle(", ältere werden entfernt.", " and removes older ones.")))
        << karte->text().toStdString();
}

// The stored production list of a support folder, element by element (each as its text).
QStringList gespeicherteElemente(const QString& ordner, QList<QuelmKey>* schluessel = nullptr) {
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner);
    auto box = store.openBox(QStringLiteral("kulisso"));
    if (schluessel) *schluessel = box->keys();
    QStringList r;
    if (const QuelmText* t = box->get(QStringLiteral("productions")).getIf<QuelmText>())
        for (const Json& e : Json::parse(t->utf8().toStdString())) r << QString::fromStdString(e.dump());
    box->close();
    return r;
}

// Four stored productions, of which the fourth is balanced but no JSON: the other three
// stay listed and stored, whichever one is current (the second: the others are read
// after the first frame; the damaged one: the list is read whole). The damaged one is
// kept once, named in a notice with the backup that holds it readable, which is never
// sorted out while it stands damaged, and taken from there on request.
TEST_F(BoxBeimStart, EineBeschaedigteShowKostetNurSichSelbst) {
    for (const char* aktuell : {"b", "d"}) {
        SCOPED_TRACE(aktuell);
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTemporaryDir daten;
        qputenv("KULISSO_DATEN", daten.path().toUtf8());
        const QString box = daten.path() + "/kulisso.quelm";
        {
            AppState vorher(daten.path());
            vorher.init();
            vorher.productions.clear();
            for (const char* id : {"a", "b", "c", "d"}) {
                Production p;
                p.id = QString::fromLatin1(id);
                p.name = QString::fromLatin1(id).toUpper() + QStringLiteral(" Show");
                Scene sz;
                sz.title = QStringLiteral("Szene von ") + p.name;
                p.scenes.append(sz);
                vorher.productions.append(p);
            }
            vorher.currentProd = QString::fromLatin1(aktuell);
            vorher.persistAndNotify();
            EXPECT_TRUE(vorher.vorDemBeenden());
            vorher.dispose();
        }
        // A backup of an earlier day holds "D Show" readable.
        QDir(daten.path() + "/backups").removeRecursively();
        const QString alteSicherung = daten.path() + "/backups/kulisso_2020-01-01T00-00-00.quelm";
        legeDateiAn(alteSicherung, [&] {
            QFile f(box);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        }());
        {
            QFile f(alteSicherung);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        {
            QuelmImpl store(FileSystem::platform(), [](const QString&) {});
            store.init(daten.path());
            auto b = store.openBox(QStringLiteral("kulisso"));
            QString text = b->get(QStringLiteral("productions")).getIf<QuelmText>()->toQString();
            ASSERT_EQ(text.count(QStringLiteral("\"name\":\"D Show\"")), 1);
            text.replace(QStringLiteral("\"name\":\"D Show\""), QStringLiteral("\"name\": tru"));
            b->put(QStringLiteral("productions"), text).get();
            b->close();
        }
        const auto namen = [&] {
            QStringList n;
            for (const Production& p : state()->productions) n << p.name;
            return n;
        };
        starten();
        ASSERT_NE(shell(), nullptr);
        const AppLocalizations& l = AppLocalizations::of(shell());
        HinweisHost* host = HinweisHost::von(shell());
        HinweisKarte* karte = karteNamens(host, "unlesbare-shows");
        ASSERT_NE(karte, nullptr);
        EXPECT_EQ(namen(), QStringList({"A Show", "B Show", "C Show"}));
        EXPECT_TRUE(karte->text().startsWith(l.waehle("Die Show „D Show“ ließ sich nicht lesen.", "The show “D Show” could not be read.")))
            << karte->text().toStdString();
        EXPECT_TRUE(karte->text().contains(l.waehle("Die Sicherung vom 01.01.2020  10:00 enthält sie lesbar",
                                                    "The backup of 01.01.2020  10:00 holds them readable")))
            << karte->text().toStdString();
        ASSERT_NE(karte->aktionKnopf(), nullptr);
        EXPECT_EQ(karte->aktionKnopf()->text(), l.waehle("Aus der Sicherung holen", "Take from the backup"));

        // One edit: the three and the damaged one are stored, the list JSON again.
        state()->renameProduction(QStringLiteral("c"), QStringLiteral("C Show bearbeitet"));
        ASSERT_TRUE(state()->vorDemBeenden());
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QuelmKey> schluessel;
        const QStringList elemente = gespeicherteElemente(daten.path(), &schluessel);
        ASSERT_EQ(elemente.size(), 4) << elemente.join("\n").toStdString();
        EXPECT_TRUE(elemente[3].contains(u"\\\"name\\\": tru")) << elemente[3].toStdString();
        for (const QuelmKey& k : schluessel) EXPECT_FALSE(k.isString() && k.toString().startsWith(u"productionsUnlesbar_"));

        // Starts without an edit add nothing to the box; the backup that holds the damaged
        // one stays through more starts than the backups kept.
        for (int start = 0; start < 7; ++start) {
            starten();
            ASSERT_NE(shell(), nullptr);
            ASSERT_NE(karteNamens(HinweisHost::von(shell()), "unlesbare-shows"), nullptr);
            EXPECT_EQ(namen(), QStringList({"A Show", "B Show", "C Show bearbeitet"}));
            ASSERT_TRUE(state()->vorDemBeenden());
            fenster_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QList<QuelmKey> jetzt;
            EXPECT_EQ(gespeicherteElemente(daten.path(), &jetzt), elemente);
            EXPECT_EQ(jetzt, schluessel);
        }
        EXPECT_TRUE(QFileInfo::exists(alteSicherung));

        // Taken from that backup, it is back among the others.
        starten();
        ASSERT_NE(shell(), nullptr);
        host = HinweisHost::von(shell());
        karte = karteNamens(host, "unlesbare-shows");
        ASSERT_NE(karte, nullptr);
        ASSERT_NE(karte->aktionKnopf(), nullptr);
        karte->aktionKnopf()->click();
        HinweisKarte* fertig = karteNamens(host, "unlesbare-shows-geholt");
        ASSERT_NE(fertig, nullptr);
        EXPECT_EQ(fertig->text(), l.waehle("Eine Show aus der Sicherung geholt.", "One show taken from the backup."));
        EXPECT_EQ(namen(), QStringList({"A Show", "B Show", "C Show bearbeitet", "D Show"}));
        EXPECT_TRUE(state()->unreadableProductions.isEmpty());
        ASSERT_TRUE(state()->vorDemBeenden());
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(gespeicherteElemente(daten.path()).size(), 4);
        qputenv("KULISSO_DATEN", ordner_.path().toUtf8());
    }
}

// A start whose backup cannot be made (a full disk; here a file where the folder belongs)
// goes on, and the window says so.
TEST_F(BoxBeimStart, FehlgeschlageneStartsicherungWirdGemeldet) {
    bereiteBoxVor(ordner_.path(), [](const QByteArray& b) { return b; });
    QDir(ordner_.path() + "/backups").removeRecursively();
    legeDateiAn(ordner_.path() + "/backups", "");
    starten();
    ASSERT_NE(shell(), nullptr);
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisKarte* karte = karteNamens(HinweisHost::von(shell()), "sicherung-fehler");
    ASSERT_NE(karte, nullptr);
    EXPECT_TRUE(karte->text().startsWith(l.waehle("Automatische Sicherung fehlgeschlagen: ", "Automatic backup failed: ")))
        << karte->text().toStdString();
    EXPECT_TRUE(karte->text().contains(ordner_.filePath("backups"))) << karte->text().toStdString();
}

TEST_F(BoxBeimStart, LeereBoxBietetDieSicherungAn) {
    const QStringList namen = bereiteBoxVor(ordner_.path(), [](const QByteArray&) { return QByteArray(); });
    starten();
    ASSERT_NE(shell(), nullptr);
    AppState& s = *state();
    const AppLocalizations& l = AppLocalizations::of(shell());
    HinweisHost* host = HinweisHost::von(shell());
    HinweisKarte* karte = karteNamens(host, "box-befund");
    ASSERT_NE(karte, nullptr);
    const QString gute = ordner_.filePath("backups/kulisso_2020-01-01T00-00-00.quelm");
    EXPECT_TRUE(karte->text().startsWith(l.waehle("Die Datenbank enthält keine Produktionen, die Sicherung vom ",
                                                  "The database holds no productions, but the backup of ") +
                                         QFileInfo(gute).lastModified().toString("dd.MM.yyyy  HH:mm")))
        << karte->text().toStdString();
    ASSERT_NE(karte->aktionKnopf(), nullptr);
    EXPECT_EQ(karte->aktionKnopf()->text(), l.waehle("Sicherung einspielen", "Restore backup"));
    karte->aktionKnopf()->click();
    HinweisKarte* fertig = karteNamens(host, "box-befund-geholt");
    ASSERT_NE(fertig, nullptr);
    EXPECT_EQ(fertig->text(), l.waehle("%1 Produktionen aus der Sicherung geholt.", "%1 productions taken from the backup.")
                                  .arg(namen.size()));
    QStringList jetzt;
    for (const Production& p : s.productions) jetzt << p.name;
    EXPECT_EQ(jetzt, namen);
}

}  // namespace
