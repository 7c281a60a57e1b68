// What the start makes of a damaged or empty box, and what an import on a full disk says.
//
// The box files are taken apart with a reader of their own here (length, key, checksum),
// not through the store, so a fault in the store's reading cannot hide itself.

#include "hilfen.h"

#include "providers/sicherung/app_state_sicherung.h"
#include "gemeinsam/warten.h"

#include <QtEndian>

namespace kulisso::test {
namespace {

using BoxBefundTest = StateTest;

struct RohRahmen {
    qsizetype at = 0;
    qsizetype laenge = 0;
    QString key;  // string keys only; the state uses no others
};

// The frames of a box file, read by their length fields alone.
QList<RohRahmen> rahmen(const QByteArray& datei) {
    QList<RohRahmen> r;
    qsizetype at = 0;
    while (at + 4 <= datei.size()) {
        const quint32 laenge = qFromLittleEndian<quint32>(datei.constData() + at);
        if (laenge < 8 || at + laenge > datei.size()) break;
        RohRahmen f{at, qsizetype(laenge), {}};
        if (datei[at + 4] == 1) f.key = QString::fromUtf8(datei.mid(at + 6, static_cast<unsigned char>(datei[at + 5])));
        r.append(f);
        at += laenge;
    }
    return r;
}

// The production names in a "productions" frame: its value is a text (code 4) with the
// JSON list.
QStringList namenIn(const QByteArray& datei, const RohRahmen& f) {
    const qsizetype wert = f.at + 6 + static_cast<unsigned char>(datei[f.at + 5]);
    EXPECT_EQ(datei[wert], 4);
    const quint32 n = qFromLittleEndian<quint32>(datei.constData() + wert + 1);
    const QByteArray text = datei.mid(wert + 5, n);
    QStringList r;
    for (const Json& p : Json::parse(text.constData(), text.constData() + text.size())) r << qText(p["name"]);
    return r;
}

QStringList namen(const QList<Production>& l) {
    QStringList n;
    for (const Production& p : l) n << p.name;
    return n;
}

// A box with a production list saved five times, growing by one production each time.
QByteArray boxMitVierSpeicherungen(const std::function<std::unique_ptr<AppState>()>& starte, const QString& ordner,
                                   QStringList* alleNamen) {
    {
        auto s = starte();
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) {
            s->newProduction(QString::fromLatin1(name));
            s->flushPendingSave();
        }
        *alleNamen = namen(s->productions);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    return lies(ordner + QStringLiteral("/kulisso.quelm"));
}

TEST_F(BoxBefundTest, BeschaedigteBoxTabelle) {
    QStringList alle;
    const QByteArray quelle = boxMitVierSpeicherungen([this] { return starte(); }, ordner(), &alle);
    ASSERT_EQ(alle.size(), 5);  // the production of the first start and the four
    QList<RohRahmen> produktionen;
    for (const RohRahmen& f : rahmen(quelle))
        if (f.key == u"productions") produktionen.append(f);
    ASSERT_GE(produktionen.size(), 4);
    const RohRahmen letzter = produktionen.last();
    EXPECT_EQ(namenIn(quelle, letzter), alle);
    // Without the last frame the one before it counts.
    const QStringList davor = namenIn(quelle, produktionen[produktionen.size() - 2]);

    // One flipped bit in a frame's value (inside the JSON text), or the file cut.
    const auto gekippt = [&](const RohRahmen& f) {
        QByteArray d = quelle;
        d[f.at + f.laenge - 6] = char(d[f.at + f.laenge - 6] ^ 0x01);
        return d;
    };
    const struct {
        const char* name;
        QByteArray datei;
        QStringList erwartet;
        bool befund;
        QString verloren;  // what the notice names as lost
    } faelle[] = {
        {"ältester Stand", gekippt(produktionen.first()), alle, true, QStringLiteral("Verloren: nichts.")},
        {"mittlerer Stand", gekippt(produktionen[produktionen.size() / 2]), alle, true, QStringLiteral("Verloren: nichts.")},
        {"letzter Stand", gekippt(letzter), davor, true, QStringLiteral("Verloren: auf älterem Stand: productions")},
        {"abgeschnitten", quelle.left(letzter.at + 20), davor, true, QStringLiteral("auf älterem Stand: productions")},
        {"leer", QByteArray(), {}, false, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir wo;
        schreibe(wo.filePath(QStringLiteral("kulisso.quelm")), f.datei);
        auto s = starte(wo.path());
        if (f.erwartet.isEmpty())
            EXPECT_EQ(s->productions.size(), 1);  // a new production for an empty box
        else
            EXPECT_EQ(namen(s->productions), f.erwartet);
        ASSERT_EQ(s->boxBefund.has_value(), f.befund);
        const QStringList kopien =
            QDir(wo.path()).entryList({QStringLiteral("kulisso.quelm.beschaedigt-*")}, QDir::Files);
        if (!f.befund) {
            EXPECT_TRUE(kopien.isEmpty());
            continue;
        }
        // The damaged file is kept whole, and the notice says where.
        ASSERT_EQ(kopien.size(), 1);
        const QString kopie = wo.filePath(kopien.first());
        EXPECT_EQ(lies(kopie), f.datei);
        EXPECT_EQ(s->boxBefund->kopie, kopie);
        EXPECT_FALSE(s->boxBefund->sicherung.has_value());
        const QString text = AppStateSicherung::befundText(*s->boxBefund);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datenbank war beschädigt und wurde repariert. Behalten: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(f.verloren)) << text.toStdString();
        EXPECT_TRUE(text.contains(kopie)) << text.toStdString();
        s->appLocale = QStringLiteral("en");
        setzeSprache(s->appLocale);
        const QString englisch = AppStateSicherung::befundText(*s->boxBefund);
        EXPECT_TRUE(englisch.startsWith(QStringLiteral("The database was damaged and has been repaired. Kept: ")))
            << englisch.toStdString();
        EXPECT_TRUE(englisch.contains(kopie));
        setzeSprache(QStringLiteral("de"));

        // The mended box opens without a word the next time, with the same productions.
        const QStringList vorher = namen(s->productions);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        s = starte(wo.path());
        EXPECT_FALSE(s->boxBefund.has_value());
        EXPECT_EQ(namen(s->productions), vorher);
        EXPECT_EQ(QDir(wo.path()).entryList({QStringLiteral("kulisso.quelm.beschaedigt-*")}, QDir::Files).size(), 1);
        s->dispose();
    }
}

// A box file of no bytes beside backups that hold productions: kept aside, told, and the
// newest backup with productions offered; the start backups of the empty box never push
// that backup out, and taking it brings the productions back.
TEST_F(BoxBefundTest, LeereBoxNebenSicherungenMitProduktionen) {
    QStringList alle;
    const QByteArray voll = boxMitVierSpeicherungen([this] { return starte(); }, ordner(), &alle);
    const QString backups = ordner() + QStringLiteral("/backups");
    QDir(backups).removeRecursively();
    QDir().mkpath(backups);
    const QString gute = backups + QStringLiteral("/kulisso_2020-01-01T00-00-00.quelm");
    schreibe(gute, voll);
    // Older copies with productions: the newest three are kept, the oldest rotates out.
    const QStringList aeltere{backups + QStringLiteral("/kulisso_2019-12-29T00-00-00.quelm"),
                              backups + QStringLiteral("/kulisso_2019-12-30T00-00-00.quelm"),
                              backups + QStringLiteral("/kulisso_2019-12-31T00-00-00.quelm")};
    for (const QString& a : aeltere) schreibe(a, voll);
    // Five newer backups of an empty box, as five earlier starts would have left them.
    for (int tag = 2; tag <= 6; ++tag)
        schreibe(backups + QStringLiteral("/kulisso_2020-01-0%1T00-00-00.quelm").arg(tag), QByteArray());
    // Each made when its name says: backups are ordered by when they were made.
    for (const QFileInfo& f : QDir(backups).entryInfoList(QDir::Files)) {
        QFile d(f.absoluteFilePath());
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        const QDateTime zeit = QDateTime::fromString(f.completeBaseName().mid(8), QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
        ASSERT_TRUE(zeit.isValid());
        ASSERT_TRUE(d.setFileTime(zeit, QFileDevice::FileModificationTime));
    }
    schreibe(ordner() + QStringLiteral("/kulisso.quelm"), QByteArray());

    const auto kopien = [this] {
        return QDir(ordner()).entryList({QStringLiteral("kulisso.quelm.beschaedigt-*")}, QDir::Files);
    };
    QString ersteKopie;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        auto s = starte();
        ASSERT_TRUE(s->boxBefund.has_value());
        ASSERT_TRUE(s->boxBefund->sicherung.has_value());
        EXPECT_EQ(*s->boxBefund->sicherung, gute);
        EXPECT_FALSE(s->boxBefund->schaden.has_value());
        ASSERT_TRUE(QFileInfo::exists(s->boxBefund->kopie));
        // Set aside as it was found, once: later starts name the same copy.
        if (start == 0) ersteKopie = s->boxBefund->kopie;
        EXPECT_EQ(s->boxBefund->kopie, ersteKopie);
        EXPECT_EQ(lies(ersteKopie), QByteArray());
        const QString text = AppStateSicherung::befundText(*s->boxBefund);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datenbank enthält keine Produktionen, die Sicherung vom "))) << text.toStdString();
        EXPECT_TRUE(text.contains(s->boxBefund->kopie)) << text.toStdString();
        // The three newest backups that hold productions stay beside the five newest.
        EXPECT_TRUE(QFileInfo::exists(gute));
        EXPECT_TRUE(QFileInfo::exists(aeltere[2]));
        EXPECT_TRUE(QFileInfo::exists(aeltere[1]));
        EXPECT_FALSE(QFileInfo::exists(aeltere[0]));
        EXPECT_EQ(s->listBackups().size(), 8);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        EXPECT_EQ(kopien(), QStringList{QFileInfo(ersteKopie).fileName()});
    }

    // Taking the backup: its productions replace the one the start made up.
    auto s = starte();
    ASSERT_TRUE(s->boxBefund.has_value());
    const BoxBefund befund = *s->boxBefund;
    EXPECT_EQ(AppStateSicherung::boxAusSicherungHolen(*s, befund), alle.size());
    EXPECT_EQ(namen(s->productions), alle);
    EXPECT_TRUE(s->vorDemBeenden());
    s->dispose();
    s = starte();
    EXPECT_FALSE(s->boxBefund.has_value());
    EXPECT_EQ(namen(s->productions), alle);
}

// A production list that cannot be read is like none: the backup is offered, and the
// unreadable text stays in the box as it was.
TEST_F(BoxBefundTest, UnlesbareProduktionslisteBietetDieSicherungAn) {
    QStringList alle;
    const QByteArray voll = boxMitVierSpeicherungen([this] { return starte(); }, ordner(), &alle);
    QDir(ordner() + QStringLiteral("/backups")).removeRecursively();
    const QString gute = ordner() + QStringLiteral("/backups/kulisso_2020-01-01T00-00-00.quelm");
    schreibe(gute, voll);
    QFile::remove(ordner() + QStringLiteral("/kulisso.quelm"));
    boxVorbelegen({{QStringLiteral("productions"), QuelmValue(QStringLiteral("[{kaputt"))}});

    auto s = starte();
    ASSERT_TRUE(s->boxBefund.has_value());
    EXPECT_TRUE(s->boxBefund->unlesbar);
    ASSERT_TRUE(s->boxBefund->sicherung.has_value());
    EXPECT_EQ(*s->boxBefund->sicherung, gute);
    const QString text = AppStateSicherung::befundText(*s->boxBefund);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Produktionsliste der Datenbank ist nicht lesbar, die Sicherung vom ")))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(s->boxBefund->kopie));
    EXPECT_EQ(AppStateSicherung::boxAusSicherungHolen(*s, *s->boxBefund), alle.size());
    EXPECT_EQ(namen(s->productions), alle);
}

// A production the user changed meanwhile stays; the backup's productions come after it.
TEST_F(BoxBefundTest, GeaenderteProduktionBleibtNebenDerSicherung) {
    QStringList alle;
    const QByteArray voll = boxMitVierSpeicherungen([this] { return starte(); }, ordner(), &alle);
    QDir(ordner() + QStringLiteral("/backups")).removeRecursively();
    schreibe(ordner() + QStringLiteral("/backups/kulisso_2020-01-01T00-00-00.quelm"), voll);
    schreibe(ordner() + QStringLiteral("/kulisso.quelm"), QByteArray());
    auto s = starte();
    ASSERT_TRUE(s->boxBefund.has_value());
    s->renameProduction(s->productions.first().id, QStringLiteral("Neu hier"));
    EXPECT_EQ(AppStateSicherung::boxAusSicherungHolen(*s, *s->boxBefund), alle.size());
    QStringList erwartet{QStringLiteral("Neu hier")};
    erwartet << alle;
    EXPECT_EQ(namen(s->productions), erwartet);
}

// An import on a full disk never says it succeeded: the answer waits for the write, the
// save failure is told, and the next save writes the production.
TEST_F(BoxBefundTest, ImportAufVollerPlatteMeldetKeinenErfolg) {
    QTemporaryDir draussen;
    const QString paket = draussen.filePath(QStringLiteral("show.kulissozip"));
    zipMit(paket, {{QStringLiteral("produktion.json"), R"({"id":"aus-paket","name":"Aus dem Paket","scenes":[]})"}});
    {
        auto s = starte();
        s->flushPendingSave();
        m_fs->voll = true;

        const struct {
            const char* name;
            std::function<bool()> importieren;
        } wege[] = {
            {"Show-Datei", [&] { return s->importProductionJson(R"({"id":"aus-datei","name":"Aus der Datei","scenes":[]})"); }},
            {"Show-Paket", [&] { return !s->importProductionZip(paket, {}).has_value(); }},
        };
        for (const auto& weg : wege) {
            SCOPED_TRACE(weg.name);
            ASSERT_TRUE(weg.importieren());
            std::optional<bool> gespeichert;
            s->nachDemSpeichern([&](bool g) { gespeichert = g; });
            EXPECT_FALSE(gespeichert.has_value());  // the answer waits for the writer
            ASSERT_TRUE(warteBis([&] { return gespeichert.has_value(); }));
            EXPECT_FALSE(*gespeichert);
        }
        EXPECT_TRUE(s->speicherFehler.has_value());

        // Room again: the next save writes both, and says so.
        m_fs->voll = false;
        s->_save();
        std::optional<bool> gespeichert;
        s->nachDemSpeichern([&](bool g) { gespeichert = g; });
        ASSERT_TRUE(warteBis([&] { return gespeichert.has_value(); }));
        EXPECT_TRUE(*gespeichert);
        s->dispose();
    }
    auto s = starte();
    EXPECT_NE(s->productionById(QStringLiteral("aus-datei")), nullptr);
    EXPECT_NE(s->productionById(QStringLiteral("aus-paket")), nullptr);
}

// The start's notices count in both languages: one takes the singular.
TEST_F(BoxBefundTest, ZahlenImHinweisEinsOderMehrere) {
    struct Fall {
        int n;
        QStringList de, en;
    };
    const std::vector<Fall> faelle = {
        {1,
         {"Behalten: 1 Eintrag.", "1 Byte ohne erkennbaren Eintrag", "1 Produktion aus der Sicherung geholt.",
          "enthält sie lesbar und bleibt erhalten, solange sie beschädigt ist."},
         {"Kept: 1 entry.", "1 byte with no recognisable entry", "1 production taken from the backup.",
          "holds it readable and is kept as long as it stays damaged."}},
        {3,
         {"Behalten: 3 Einträge.", "3 Bytes ohne erkennbaren Eintrag", "3 Produktionen aus der Sicherung geholt.",
          "enthält sie lesbar und bleibt erhalten, solange sie beschädigt sind."},
         {"Kept: 3 entries.", "3 bytes with no recognisable entry", "3 productions taken from the backup.",
          "holds them readable and is kept as long as they stay damaged."}},
    };
    for (const Fall& f : faelle) {
        BoxBefund b;
        b.schaden = QuelmRecovery{};
        b.schaden->droppedBytes = f.n;
        b.schaden->unnamedDamage = true;
        b.behalten = f.n;
        b.kopie = QStringLiteral("/daten/kulisso.quelm.beschaedigt-1");
        QList<UnlesbareShow> shows;
        for (int i = 0; i < f.n; ++i)
            shows.append({QStringLiteral("p%1").arg(i), QStringLiteral("Show %1").arg(i), QStringLiteral("/daten/backups/k.quelm"),
                          QDateTime(QDate(2026, 3, 5), QTime(9, 7))});
        for (const bool englisch : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.n << (englisch ? " en" : " de"));
            setzeSprache(englisch ? QStringLiteral("en") : QStringLiteral("de"));
            const QStringList& teile = englisch ? f.en : f.de;
            const QString text = AppStateSicherung::befundText(b) + u'|' + AppStateSicherung::befundGeholtText(f.n) + u'|' +
                                 AppStateSicherung::unlesbarText(shows);
            for (const QString& t : teile) EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        }
    }
    setzeSprache(QStringLiteral("de"));
}

}  // namespace
}  // namespace kulisso::test
