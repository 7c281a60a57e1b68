// The surtitle output service against a host spoken from a test Bote on
// "kulisso/ausgabe": outputs and their storage, screens and fonts, opening and statuses,
// the running position through GO, back, jump, blank, own text and the test card, and
// sending only what changed.

#include "l10n/app_localizations.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "utils/uebertitel/probetitel.h"
#include "gemeinsam/warten.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

struct HostRuf {
    QString methode;
    QVariantMap args;
};

// The host's end: records every call and answers as set.
class TestHost {
public:
    explicit TestHost(Bote& bote, bool mitBehandler = true) : kanal_(QStringLiteral("kulisso/ausgabe"), bote) {
        if (!mitBehandler) return;
        kanal_.setzeBehandler([this](const KanalAufruf& a, KanalErgebnis e) {
            rufe << HostRuf{a.methode, a.argumente.toMap()};
            if (a.methode == QLatin1String("bildschirme")) return e.wert(bildschirme);
            if (a.methode == QLatin1String("schriftarten")) return e.wert(schriften);
            if (a.methode == QLatin1String("oeffnen")) return e.wert(oeffnenAntwort);
            e.wert();
        });
    }
    // A call from the host to the service.
    void melde(const QString& methode, const QVariant& args) {
        bool fertig = false;
        QObject kontext;
        kanal_.rufe(methode, args, &kontext, [&](const KanalAntwort&) { fertig = true; });
        ASSERT_TRUE(warteBis([&] { return fertig; }));
    }
    QList<HostRuf> gesendet(const QString& an = {}) const {
        QList<HostRuf> r;
        for (const HostRuf& h : rufe)
            if (h.methode == QLatin1String("senden") && (an.isEmpty() || h.args.value("ausgang") == an)) r << h;
        return r;
    }
    std::optional<AusgabeZustand> letzterZustand(const QString& an) const {
        const QList<HostRuf> s = gesendet(an);
        if (s.isEmpty()) return std::nullopt;
        return AusgabeZustand::dekodieren(s.last().args.value("daten").toString());
    }
    int anzahl(const QString& methode) const {
        int n = 0;
        for (const HostRuf& h : rufe) n += h.methode == methode;
        return n;
    }

    QList<HostRuf> rufe;
    QVariantList bildschirme;
    QVariantList schriften;
    QVariant oeffnenAntwort = QStringLiteral("sichtbar");

private:
    Kanal kanal_;
};

UebertitelTitel dienstTitel(const char* id) {
    return UebertitelTitel(QString::fromLatin1(id), QString(), QString(), 1, QString(),
                           {UebertitelStimme(QString(), std::nullopt, {QString::fromLatin1(id)})});
}

class AusgabeDienstTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("KulissoTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ausgabe-dienst-%1").arg(QCoreApplication::applicationPid()));
        QSettings().clear();
    }
    void TearDown() override {
        dienst_.reset();
        QSettings().clear();
    }
    AusgabeDienst& starten(bool mitHost = true) {
        if (!host_) host_.emplace(leitung_.hostSeite, mitHost);
        dienst_.emplace(Kanal(QStringLiteral("kulisso/ausgabe"), leitung_.appSeite));
        dienst_->laden();
        if (mitHost) EXPECT_TRUE(warteBis([&] { return host_->anzahl("schriftarten") > 0; }));
        QCoreApplication::processEvents();
        return *dienst_;
    }
    // Opens an output and waits for its status.
    void oeffne(const QString& id, AusgangStatus erwartet = AusgangStatus::sichtbar) {
        dienst_->oeffnen(id);
        ASSERT_TRUE(warteBis([&] { return dienst_->status(id) == erwartet; }));
    }
    // Lets every call in flight arrive.
    void ruhe() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QObject kontext;
        bool fertig = false;
        leitung_.appSeite.rufe(QStringLiteral("kulisso/leer"), QStringLiteral("x"), {}, &kontext,
                               [&](const KanalAntwort&) { fertig = true; });
        (void)warteBis([&] { return fertig; });
        QCoreApplication::processEvents();
    }

    KanalLeitung leitung_;
    std::optional<TestHost> host_;
    std::optional<AusgabeDienst> dienst_;
};

}  // namespace

TEST_F(AusgabeDienstTest, ErsterStartUndGespeicherteListe) {
    AusgabeDienst& d = starten();
    ASSERT_EQ(d.ausgaenge().size(), 1);
    const AusgabeKonfig& k = d.ausgaenge().first();
    EXPECT_TRUE(k.name.isEmpty());
    EXPECT_EQ(k.modus, AusgabeModus::vollbild);
    EXPECT_FALSE(k.bildschirmId);
    EXPECT_EQ(d.bildGroesse(k), QSizeF(1920, 1080));
    ASSERT_NE(d.gewaehlt(), nullptr);
    EXPECT_EQ(d.gewaehlt()->id, k.id);
    dienst_.reset();

    struct Fall {
        const char* name;
        QString gespeichert;
        QStringList ids;  // empty: the fresh default output
    };
    const QList<Fall> faelle = {
        {"doppelte Kennung", R"([{"id":"a","name":"eins"},{"id":"b"},{"id":"a","name":"zwei"}])", {"a", "b"}},
        {"nichts lesbar", R"([{"id":""},{"name":"x"},3,null])", {}},
        {"keine Liste", R"({"id":"a"})", {}},
        {"kein JSON", "[{", {}},
    };
    for (const Fall& f : faelle) {
        QSettings().setValue(AusgabeDienst::kSchluessel, f.gespeichert);
        AusgabeDienst& e = starten();
        QStringList ids;
        for (const AusgabeKonfig& x : e.ausgaenge()) ids << x.id;
        if (f.ids.isEmpty()) {
            EXPECT_EQ(ids.size(), 1) << f.name;
            EXPECT_NE(ids.first(), "a") << f.name;
        } else {
            EXPECT_EQ(ids, f.ids) << f.name;
            EXPECT_EQ(e.ausgaenge().first().name, "eins") << f.name;
            EXPECT_EQ(e.gewaehlt()->id, "a") << f.name;
        }
        dienst_.reset();
    }
}

TEST_F(AusgabeDienstTest, BildschirmeUndSchriften) {
    host_.emplace(leitung_.hostSeite);
    host_->bildschirme = {
        QVariantMap{{"id", "Beamer"}, {"name", "  "}, {"pixelBreite", 3840}, {"pixelHoehe", 2160.4}, {"mitKulisso", false}},
        QVariantMap{{"id", ""}, {"pixelBreite", 10}, {"pixelHoehe", 10}},
        QVariantMap{{"id", "Klein"}, {"pixelBreite", 0}, {"pixelHoehe", 10}},
        QVariantMap{{"id", "Regie"}, {"name", " Regie "}, {"pixelBreite", 1280}, {"pixelHoehe", 800}, {"mitKulisso", "true"}},
        QStringLiteral("kein Bildschirm"),
    };
    host_->schriften = {" Helvetica", "Arial", "", "Arial", 5, "arial narrow"};
    AusgabeDienst& d = starten();
    ASSERT_TRUE(warteBis([&] { return d.schriftarten().size() == 3; }));
    EXPECT_EQ(d.schriftarten(), (QStringList{"Arial", "arial narrow", "Helvetica"}));
    ASSERT_EQ(d.bildschirme().size(), 2);
    EXPECT_EQ(d.bildschirme()[0].name, "Beamer");
    EXPECT_EQ(d.bildschirme()[0].pixelHoehe, 2160);
    EXPECT_EQ(d.bildschirme()[1].name, "Regie");
    EXPECT_FALSE(d.bildschirme()[1].mitKulisso);

    // Choosing the screen with the whole picture takes its size as picture and reference.
    const QString id = d.ausgaenge().first().id;
    d.bildschirmWaehlen(id, d.bildschirme()[0]);
    const AusgabeKonfig* k = d.konfig(id);
    EXPECT_EQ(k->bildschirmName.value_or(""), "Beamer");
    EXPECT_EQ(std::make_pair(k->bildBreite, k->bildHoehe), std::make_pair(int64_t(3840), int64_t(2160)));
    EXPECT_EQ(std::make_pair(k->bereichBezugBreite, k->bereichBezugHoehe), std::make_pair(int64_t(3840), int64_t(2160)));
    EXPECT_EQ(d.bildGroesse(*k), QSizeF(3840, 2160));
    // With a partial region the reference stays, so the mismatch shows.
    d.aendern(id, [](AusgabeKonfig& x) { x.bereichSetzen(QRectF(0, 800, 1280, 0), QSizeF(1280, 800)); });
    d.bildschirmWaehlen(id, d.bildschirme()[0]);
    EXPECT_EQ(d.konfig(id)->bereichBezugBreite, 1280);
    EXPECT_TRUE(d.konfig(id)->bereichPasstNichtZu(d.bildGroesse(*d.konfig(id))));
    d.bereichUmrechnen(id);
    EXPECT_FALSE(d.konfig(id)->bereichPasstNichtZu(d.bildGroesse(*d.konfig(id))));
    EXPECT_EQ(d.konfig(id)->bereichY, 2160);
    d.bildschirmWaehlen(id, std::nullopt);
    EXPECT_FALSE(d.konfig(id)->bildschirmId);
    EXPECT_EQ(d.konfig(id)->bildBreite, 3840);
}

TEST_F(AusgabeDienstTest, HinzufuegenEntfernenWaehlen) {
    AusgabeDienst& d = starten();
    const QString erste = d.ausgaenge().first().id;
    d.aendern(erste, [](AusgabeKonfig& k) {
        k.name = "Links";
        k.bildschirmId = "Beamer";
        k.bildschirmName = "Beamer";
        k.groesse = 80;
        k.sprache = TitelSprache::beide;
    });
    // The last output cannot be removed; nothing goes to the host.
    d.ausgangEntfernen(erste);
    ruhe();
    EXPECT_EQ(host_->anzahl("entfernen"), 0);
    EXPECT_EQ(d.ausgaenge().size(), 1);

    const AusgabeKonfig zweite = d.ausgangHinzufuegen();
    EXPECT_NE(zweite.id, erste);
    EXPECT_TRUE(zweite.name.isEmpty());
    EXPECT_FALSE(zweite.bildschirmId);
    EXPECT_FALSE(zweite.bildschirmName);
    EXPECT_EQ(zweite.groesse, 80);
    EXPECT_EQ(zweite.sprache, TitelSprache::beide);
    EXPECT_EQ(d.gewaehlt()->id, zweite.id);
    const AusgabeKonfig dritte = d.ausgangHinzufuegen();
    EXPECT_EQ(d.ausgaenge().size(), 3);

    QSignalSpy geaendert(&d, &AusgabeDienst::geaendert);
    d.waehlen(dritte.id);
    d.waehlen("keins");
    EXPECT_EQ(geaendert.count(), 0);  // already selected; unknown id
    d.waehlen(zweite.id);
    EXPECT_EQ(geaendert.count(), 1);

    // Removing the selected one of three selects the first remaining, after the host.
    d.testbildUmschalten(zweite.id);
    d.ausgangEntfernen(zweite.id);
    ASSERT_TRUE(warteBis([&] { return d.ausgaenge().size() == 2; }));
    EXPECT_EQ(host_->rufe.last().methode, "entfernen");
    EXPECT_EQ(host_->rufe.last().args.value("ausgang"), zweite.id);
    EXPECT_EQ(d.gewaehlt()->id, erste);
    EXPECT_FALSE(d.testbild(zweite.id));
}

// An output without a name of its own gives the host the name its tab shows, so its
// window is not titled "Kulisso" like the main window.
TEST_F(AusgabeDienstTest, OeffnenNenntDenAusgangWieSeinTab) {
    setzeSprache(QStringLiteral("de"));
    AusgabeDienst& d = starten();
    const AusgabeKonfig zweite = d.ausgangHinzufuegen();
    ASSERT_TRUE(zweite.name.isEmpty());
    oeffne(zweite.id);
    QStringList titel;
    for (const HostRuf& h : host_->rufe)
        if (h.methode == "oeffnen") titel << h.args.value("titel").toString();
    EXPECT_EQ(titel, QStringList{"Ausgang 2"});
    setzeSprache(QStringLiteral("en"));
    EXPECT_EQ(d.anzeigeName(zweite, texte()), "Output 2");
    setzeSprache(QString());
}

TEST_F(AusgabeDienstTest, OeffnenStatusUndMeldungenDesHosts) {
    AusgabeDienst& d = starten();
    const QString id = d.ausgaenge().first().id;
    d.aendern(id, [](AusgabeKonfig& k) { k.name = "Oper"; });
    oeffne(id);
    const HostRuf auf = [&] {
        for (const HostRuf& h : host_->rufe)
            if (h.methode == "oeffnen") return h;
        return HostRuf{};
    }();
    EXPECT_EQ(auf.args.value("ausgang"), id);
    EXPECT_EQ(auf.args.value("modus"), "vollbild");
    EXPECT_EQ(auf.args.value("titel"), "Oper");
    EXPECT_FALSE(auf.args.value("bildschirm").isValid());
    EXPECT_EQ(auf.args.value("bildBreite").toLongLong(), 1920);
    // Opening sends the state at once.
    ASSERT_TRUE(warteBis([&] { return host_->letzterZustand(id).has_value(); }));

    // Host messages, malformed ones included.
    struct Fall {
        const char* name;
        QString methode;
        QVariant args;
        AusgangStatus status;
    };
    const QList<Fall> faelle = {
        {"fremde Kennung", "ausgangStatus", QVariantMap{{"ausgang", "keins"}, {"status", "fenster"}}, AusgangStatus::sichtbar},
        {"Status keine Zeichenkette", "ausgangStatus", QVariantMap{{"ausgang", id}, {"status", 3}}, AusgangStatus::sichtbar},
        {"keine Map", "ausgangStatus", QVariantList{id, "fenster"}, AusgangStatus::sichtbar},
        {"unbekannte Methode", "drehen", QVariantMap{{"ausgang", id}}, AusgangStatus::sichtbar},
        {"Spur ohne Text", "spur", QVariantMap{{"ausgang", id}}, AusgangStatus::sichtbar},
        {"ausweich", "ausgangStatus", QVariantMap{{"ausgang", id}, {"status", "ausweich"}}, AusgangStatus::ausweich},
        {"unbekannter Status", "ausgangStatus", QVariantMap{{"ausgang", id}, {"status", "Sichtbar"}}, AusgangStatus::fehler},
    };
    for (const Fall& f : faelle) {
        host_->melde(f.methode, f.args);
        EXPECT_EQ(d.status(id), f.status) << f.name;
    }
    EXPECT_FALSE(d.istOffen(id));
    host_->melde("fehler", QVariantMap{{"ausgang", id}, {"text", "bild-meldet-sich-nicht"}});
    EXPECT_EQ(d.letzterFehler().value_or(""), "bild-meldet-sich-nicht");
    host_->melde("fehler", QVariantMap{{"ausgang", id}});
    EXPECT_EQ(d.letzterFehler().value_or("x"), "");

    // A host that answers "oeffnen" with nothing while the channel works: fehler.
    host_->melde("ausgangStatus", QVariantMap{{"ausgang", id}, {"status", "fenster"}});
    EXPECT_EQ(d.status(id), AusgangStatus::fenster);
    host_->oeffnenAntwort = QVariant();
    oeffne(id, AusgangStatus::fehler);
    host_->oeffnenAntwort = QStringLiteral("wartet");
    oeffne(id, AusgangStatus::wartet);
    EXPECT_TRUE(d.istOffen(id));
    d.schliessen(id);
    ASSERT_TRUE(warteBis([&] { return d.status(id) == AusgangStatus::geschlossen; }));
}

TEST_F(AusgabeDienstTest, OhneHostKeineAufrufeUndGeschlossen) {
    AusgabeDienst& d = starten(false);
    ASSERT_TRUE(warteBis([&] { return !d.kanalVerfuegbar(); }));
    const QString id = d.ausgaenge().first().id;
    d.oeffnen(id);
    EXPECT_EQ(d.status(id), AusgangStatus::geschlossen);
    // Previews keep working: the state is still built.
    d.go();
    EXPECT_EQ(d.zustandFuer(d.ausgaenge().first()).titel->id(), "probe-01");
}

TEST_F(AusgabeDienstTest, AendernSendetOderOeffnetNeu) {
    AusgabeDienst& d = starten();
    const QString id = d.ausgaenge().first().id;
    // Closed: nothing is sent.
    d.aendern(id, [](AusgabeKonfig& k) { k.groesse = 70; });
    ruhe();
    EXPECT_TRUE(host_->gesendet().isEmpty());
    oeffne(id);
    ruhe();
    const int oeffnungen = host_->anzahl("oeffnen");
    const int gesendet = int(host_->gesendet(id).size());
    d.aendern(id, [](AusgabeKonfig& k) { k.groesse = 90; });
    ruhe();
    EXPECT_EQ(host_->anzahl("oeffnen"), oeffnungen);
    ASSERT_EQ(host_->gesendet(id).size(), gesendet + 1);
    EXPECT_EQ(host_->letzterZustand(id)->konfig.groesse, 90);
    // The same value again: the state text is the same, nothing crosses.
    d.aendern(id, [](AusgabeKonfig& k) { k.groesse = 90; });
    ruhe();
    EXPECT_EQ(host_->gesendet(id).size(), gesendet + 1);
    // The name is the window's title: the host places the output again.
    d.aendern(id, [](AusgabeKonfig& k) { k.name = "Rechts"; });
    ruhe();
    EXPECT_EQ(host_->anzahl("oeffnen"), oeffnungen + 1);
    EXPECT_EQ(host_->letzterZustand(id)->konfig.name, "Rechts");
}

TEST_F(AusgabeDienstTest, GoZurueckSpringeUndLeer) {
    AusgabeDienst& d = starten();
    QList<UebertitelTitel> titel{dienstTitel("A"), dienstTitel("B"), dienstTitel("C")};
    d.titelQuelleSetzen([&] { return titel; });
    EXPECT_FALSE(d.beispielTitel());
    const QString id = d.ausgaenge().first().id;
    oeffne(id);
    ruhe();
    QSignalSpy geaendert(&d, &AusgabeDienst::geaendert);
    auto gezeigt = [&] {
        ruhe();
        const auto z = host_->letzterZustand(id);
        return z && z->titel ? z->titel->id() : QStringLiteral("-");
    };
    d.go();
    EXPECT_EQ(gezeigt(), "A");
    EXPECT_EQ(d.naechsterTitel()->id(), "B");
    d.go();
    EXPECT_EQ(gezeigt(), "B");
    d.go();
    EXPECT_EQ(gezeigt(), "C");
    EXPECT_FALSE(d.naechsterTitel());
    const int gesendet = int(host_->gesendet(id).size());
    const int meldungen = int(geaendert.count());
    d.go();  // at the last title: nothing at all
    ruhe();
    EXPECT_EQ(host_->gesendet(id).size(), gesendet);
    EXPECT_EQ(geaendert.count(), meldungen);

    // Blank at C; GO ends it and shows C again.
    d.leerUmschalten();
    EXPECT_EQ(gezeigt(), "-");
    EXPECT_EQ(d.naechsterTitel(), std::nullopt);
    d.go();
    EXPECT_EQ(gezeigt(), "C");
    EXPECT_FALSE(d.leer());
    // Blank twice: the same state, sent again since the text differed in between.
    const int vorLeer = int(host_->gesendet(id).size());
    d.leerUmschalten();
    d.leerUmschalten();
    EXPECT_EQ(gezeigt(), "C");
    EXPECT_EQ(host_->gesendet(id).size(), vorLeer + 2);

    d.springe(0);
    EXPECT_EQ(gezeigt(), "A");
    d.zurueck();
    EXPECT_EQ(d.index(), -1);
    EXPECT_EQ(gezeigt(), "-");
    const int vorZurueck = int(geaendert.count());
    d.zurueck();
    EXPECT_EQ(d.index(), -1);
    EXPECT_EQ(geaendert.count(), vorZurueck + 1);
    d.springe(3);
    EXPECT_EQ(d.index(), -1);
    d.springe(1);
    EXPECT_EQ(gezeigt(), "B");

    // The production changes under the position: found again by id.
    titel.removeFirst();  // A gone: B now at 0
    d.quelleGeaendert();
    EXPECT_EQ(d.index(), 0);
    EXPECT_EQ(gezeigt(), "B");
    titel.removeFirst();  // B gone: same position, C
    d.quelleGeaendert();
    EXPECT_EQ(d.index(), 0);
    EXPECT_EQ(gezeigt(), "C");
    titel = {dienstTitel("X"), dienstTitel("C"), dienstTitel("Y")};
    d.quelleGeaendert();
    EXPECT_EQ(d.index(), 1);
    d.springe(2);
    titel.removeLast();  // the last title at the last position: clamped to the new last
    d.quelleGeaendert();
    EXPECT_EQ(d.index(), 1);
    EXPECT_EQ(gezeigt(), "C");

    // Outputs off: the state says so, the title stays.
    d.ausgabeUmschalten();
    ruhe();
    EXPECT_FALSE(host_->letzterZustand(id)->an);
    EXPECT_EQ(host_->letzterZustand(id)->titel->id(), "C");
}

TEST_F(AusgabeDienstTest, ProbetitelUndErsterEigenerTitel) {
    AusgabeDienst& d = starten();
    QList<UebertitelTitel> titel;
    d.titelQuelleSetzen([&] { return titel; });
    EXPECT_TRUE(d.beispielTitel());
    ASSERT_EQ(d.titel().size(), 11);
    EXPECT_EQ(d.titel(), probeTitel());
    EXPECT_EQ(probeTitel()[4].id(), "probe-05");
    EXPECT_TRUE(probeTitel()[4].stimmen().isEmpty());
    EXPECT_EQ(probeTitel()[4].hinweis(), "Tamino sinkt ohnmächtig nieder");
    EXPECT_EQ(probeTitel()[7].stimmen()[0].zeilen()[0], "Dies {{#FFE27A:Bildnis}} ist bezaubernd schön,");
    EXPECT_EQ(probeTitel()[10].stimmen().size(), 3);
    EXPECT_EQ(probeTitel()[10].stimmen()[1].farbe(), 0xFFEF9F27);
    for (int i = 0; i < 6; ++i) d.go();
    EXPECT_EQ(d.aktuellerTitel()->id(), "probe-06");
    // The first title of the production's own: the sample id is not found, the position
    // is held inside the new list.
    titel = {dienstTitel("eins")};
    d.quelleGeaendert();
    EXPECT_FALSE(d.beispielTitel());
    EXPECT_EQ(d.index(), 0);
    EXPECT_EQ(d.aktuellerTitel()->id(), "eins");
}

TEST_F(AusgabeDienstTest, EigenerTextUndTestbild) {
    AusgabeDienst& d = starten();
    QList<UebertitelTitel> titel{dienstTitel("A"), dienstTitel("B")};
    d.titelQuelleSetzen([&] { return titel; });
    const QString id = d.ausgaenge().first().id;
    const QString zweite = d.ausgangHinzufuegen().id;
    oeffne(id);
    oeffne(zweite);
    d.go();
    ruhe();

    // Blanks and line feeds only: nothing, and the counter stays.
    d.eigenenTextZeigen(QStringLiteral(" \n\t\n"));
    EXPECT_FALSE(d.eigenerText());
    d.leerUmschalten();
    d.eigenenTextZeigen(QStringLiteral("  Wort  \n\n zweites\t"));
    ASSERT_TRUE(d.eigenerText());
    EXPECT_FALSE(d.leer());
    EXPECT_EQ(d.eigenerText()->id(), "eigen-1");
    const UebertitelStimme& s = d.eigenerText()->stimmen().first();
    EXPECT_EQ(s.zeilen(), (QStringList{"  Wort", " zweites"}));
    EXPECT_EQ(s.zeilen2(), s.zeilen());
    EXPECT_TRUE(s.rolle().isEmpty());
    EXPECT_FALSE(s.farbe());
    EXPECT_EQ(d.index(), 0);
    ruhe();
    EXPECT_EQ(host_->letzterZustand(id)->titel->id(), "eigen-1");
    EXPECT_EQ(d.naechsterTitel()->id(), "B");
    // Blank hides the own text; ending blank shows it again.
    d.leerUmschalten();
    EXPECT_FALSE(d.aktuellerTitel());
    d.leerUmschalten();
    EXPECT_EQ(d.aktuellerTitel()->id(), "eigen-1");
    // The next GO ends it and shows the title after the position.
    d.go();
    EXPECT_FALSE(d.eigenerText());
    EXPECT_EQ(d.aktuellerTitel()->id(), "B");
    // At the last title, GO after an own text shows the last title again.
    d.eigenenTextZeigen(QStringLiteral("noch"));
    EXPECT_EQ(d.eigenerText()->id(), "eigen-2");
    d.go();
    EXPECT_EQ(d.aktuellerTitel()->id(), "B");

    // The test card: only that output gets a new state; it shows even with outputs off.
    ruhe();
    const int ersteVorher = int(host_->gesendet(id).size());
    const int zweiteVorher = int(host_->gesendet(zweite).size());
    d.testbildUmschalten(zweite);
    ruhe();
    EXPECT_EQ(host_->gesendet(id).size(), ersteVorher);
    ASSERT_EQ(host_->gesendet(zweite).size(), zweiteVorher + 1);
    EXPECT_TRUE(host_->letzterZustand(zweite)->testbild);
    EXPECT_TRUE(d.testbild(zweite));
    d.ausgabeUmschalten();
    ruhe();
    EXPECT_TRUE(host_->letzterZustand(zweite)->testbild);
    EXPECT_FALSE(host_->letzterZustand(zweite)->an);
    EXPECT_FALSE(host_->letzterZustand(id)->testbild);

    // A closed output receives nothing.
    d.schliessen(zweite);
    ASSERT_TRUE(warteBis([&] { return d.status(zweite) == AusgangStatus::geschlossen; }));
    EXPECT_FALSE(d.testbild(zweite));
    const int geschlossen = int(host_->gesendet(zweite).size());
    d.ausgabeUmschalten();
    d.zurueck();
    ruhe();
    EXPECT_EQ(host_->gesendet(zweite).size(), geschlossen);
    EXPECT_GT(host_->gesendet(id).size(), ersteVorher);
}

TEST_F(AusgabeDienstTest, SpeichernVerzoegertUndBeimEntsorgen) {
    AusgabeDienst& d = starten();
    const QString id = d.ausgaenge().first().id;
    for (int i = 0; i < 20; ++i) d.aendern(id, [i](AusgabeKonfig& k) { k.name = QStringLiteral("Name %1").arg(i); });
    // Not yet written: the save waits for 400 ms of quiet.
    EXPECT_FALSE(QSettings().contains(AusgabeDienst::kSchluessel));
    ASSERT_TRUE(warteBis([&] { return QSettings().contains(AusgabeDienst::kSchluessel); }));
    EXPECT_TRUE(QSettings().value(AusgabeDienst::kSchluessel).toString().contains("Name 19"));

    // Disposing writes a pending change at once and ends the notifications.
    d.aendern(id, [](AusgabeKonfig& k) { k.name = "Zuletzt"; });
    QSignalSpy geaendert(&d, &AusgabeDienst::geaendert);
    d.entsorgen();
    EXPECT_TRUE(QSettings().value(AusgabeDienst::kSchluessel).toString().contains("Zuletzt"));
    d.go();
    d.quelleGeaendert();
    EXPECT_EQ(geaendert.count(), 0);
}
