// The show-control monitor: counts, filters, copying and clearing, the receive banner.

#include "gemeinsam/utf8.h"
#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/text/einzeilig_label.h"
#include "views/showcontrol/showcontrol_monitor.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace kulisso;

using kulisso::test::S;
using kulisso::test::warteBis;

namespace {


ScLogEintrag aus(const char* adresse, std::optional<QString> fehler = {}) {
    return ScLogEintrag::neu(S(adresse), S("Licht → 10.0.0.5:8000"), true, {}, fehler);
}
ScLogEintrag ein(const char* adresse, bool verstanden) {
    return ScLogEintrag::neu(S(adresse), S("10.0.0.5:8001"), false, {}, {}, verstanden);
}

struct Monitor {
    QWidget fenster;
    AppState s;
    QDialog* d = nullptr;
    Monitor() {
        setzeSprache(S("de"));
        s.appLocale = S("de");
        fenster.resize(1000, 800);
        fenster.show();
    }
    ~Monitor() {
        if (d) delete d;
    }
    void oeffnen() { d = showShowControlMonitor(&fenster, s); }
    template <class T>
    T* kind(const char* name) {
        return d->findChild<T*>(S(name));
    }
    QStringList zeilenAdressen() {
        QStringList r;
        for (auto* l : d->findChildren<EinzeiligLabel*>(S("sc-zeile-adresse"))) r << l->text();
        return r;
    }
};

}  // namespace

TEST(ScMonitor, FilterAlsTabelle) {
    const QList<ScLogEintrag> log = {aus("/a"), ein("/b", true), ein("/c", false), aus("/d", S("weg"))};
    const std::pair<const char*, QStringList> faelle[] = {
        {"Alles", {"/a", "/b", "/c", "/d"}},
        {"Gesendet", {"/a", "/d"}},
        {"Empfangen", {"/b", "/c"}},
        {"Nicht zugeordnet", {"/c"}},
    };
    for (const auto& [filter, erwartet] : faelle) {
        QStringList r;
        for (const ScLogEintrag& e : scMonitorSichtbar(log, S(filter))) r << e.adresse;
        EXPECT_EQ(r, erwartet) << filter;
    }
    EXPECT_EQ(scMonitorFilter(), (QStringList{"Alles", "Gesendet", "Empfangen", "Nicht zugeordnet"}));
}

TEST(ScMonitor, VerweigerterGoIstRotUndGezaehlt) {
    Monitor m;
    m.s.scEnabled = false;
    bool fertig = false;
    m.s.fireCueExternal(Cue{.num = S("5"), .gewerk = S("licht")}, [&](SendeErgebnis) { fertig = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fertig; }));
    m.s.scLogEintragen(ein("/eos/out/x", false));
    m.oeffnen();
    EXPECT_EQ(m.kind<QLabel>("sc-nicht-gesendet")->text(), u"1 nicht gesendet");
    EXPECT_EQ(m.kind<QLabel>("sc-nicht-zugeordnet")->text(), u"1 nicht zugeordnet");
    EXPECT_EQ(m.zeilenAdressen(), (QStringList{"/eos/out/x", "nicht gesendet"}));
    const auto fehler = m.d->findChildren<QLabel*>(S("sc-zeile-fehler"));
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_EQ(fehler[0]->text(), u"Showcontrol ist in den Einstellungen aus.");
    EXPECT_EQ(m.d->findChildren<EinzeiligLabel*>(S("sc-zeile-adresse")).last()->farbe(), QColor(0xA3, 0x2D, 0x2D));

    // Nothing unmatched but something else: empty state, copy off, clear on.
    m.s.scLogLeeren();
    m.s.scLogEintragen(aus("/a"));
    // The log notifies 300 ms after a burst; the rebuild shows the line.
    ASSERT_TRUE(warteBis([&] { return m.zeilenAdressen().contains(u"/a"); })) << m.zeilenAdressen().join(u',').toStdString();
    m.kind<QPushButton>("sc-filter-Nicht zugeordnet")->click();
    EXPECT_NE(m.kind<QWidget>("sc-leer"), nullptr);
    EXPECT_FALSE(m.kind<QToolButton>("sc-kopieren")->isEnabled());
    EXPECT_TRUE(m.kind<QToolButton>("sc-leeren")->isEnabled());
    EXPECT_FALSE(m.kind<QLabel>("sc-nicht-gesendet")->isVisible());
}

// A GO's log line is status, not a change of the state: it reaches the open monitor,
// and no screen is told of a change (each screen was rebuilt 300 ms after every GO, and
// the next GO of a quick sequence met those rebuilds).
TEST(ScMonitor, GoZeileErreichtDenMonitorOhneAenderungsmeldung) {
    Monitor m;
    QUdpSocket pult;
    ASSERT_TRUE(pult.bind(QHostAddress::LocalHost, 0));
    m.s.scEnabled = true;
    m.s.scLive = true;
    ScTarget ziel;
    ziel.enabled = true;
    ziel.port = pult.localPort();
    m.s.scTargets.insert(S("licht"), ziel);
    m.oeffnen();
    QSignalSpy aenderungen(&m.s, &AppState::changed);
    Cue cue;
    cue.num = S("7");
    cue.gewerk = S("licht");
    cue.extTrigger = S("/q/7");
    std::optional<SendeErgebnis> ergebnis;
    m.s.fireCueExternal(cue, [&](SendeErgebnis e) { ergebnis = e; });
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value() && m.zeilenAdressen() == QStringList{S("/q/7")}; }))
        << m.zeilenAdressen().join(u',').toStdString();
    EXPECT_EQ(*ergebnis, std::nullopt);
    EXPECT_TRUE(pult.hasPendingDatagrams());
    EXPECT_EQ(aenderungen.count(), 0);
}

TEST(ScMonitor, KopiertAeltesteZuerstUndLeert) {
    Monitor m;
    for (const char* a : {"/eins", "/zwei", "/drei"}) m.s.scLogEintragen(aus(a));
    m.oeffnen();
    m.kind<QToolButton>("sc-kopieren")->click();
    const QStringList kopiert = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(kopiert.size(), 3);
    EXPECT_TRUE(kopiert[0].endsWith(u"Licht → 10.0.0.5:8000  /eins"));
    EXPECT_TRUE(kopiert[2].endsWith(u"/drei"));
    EXPECT_EQ(m.kind<QWidget>("sc-monitor")->property("letzteMeldung").toString(), u"3 Zeilen kopiert.");

    m.kind<QToolButton>("sc-leeren")->click();  // without asking, notified at once
    EXPECT_TRUE(m.s.scLogZeilen().isEmpty());
    EXPECT_NE(m.kind<QWidget>("sc-leer"), nullptr);
    EXPECT_FALSE(m.kind<QToolButton>("sc-leeren")->isEnabled());
}

TEST(ScMonitor, EmpfangsbannerSchaltetEin) {
    Monitor m;
    // Turning on binds the port for real: one nobody else holds.
    QUdpSocket frei;
    frei.bind(QHostAddress::LocalHost, 0);
    m.s.scReceivePort = frei.localPort();
    frei.close();
    m.oeffnen();
    auto* ein = m.kind<QPushButton>("sc-empfang-ein");
    ASSERT_NE(ein, nullptr);
    EXPECT_EQ(ein->text(), u"Einschalten");
    ein->click();
    EXPECT_TRUE(m.s.scReceive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.kind<QPushButton>("sc-empfang-ein"), nullptr);
    bool gefunden = false;
    for (auto* l : m.kind<QWidget>("sc-empfang")->findChildren<QLabel*>())
        gefunden |= l->text() == S("Empfang läuft auf UDP-Port ") + QString::number(m.s.scReceivePort);
    EXPECT_TRUE(gefunden);
    m.s.setScReceive(false, std::nullopt);
}

TEST(ScMonitor, EmpfangsbannerNenntDenBelegtenPort) {
    Monitor m;
    QUdpSocket halter;
    ASSERT_TRUE(halter.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    m.s.setScReceive(true, halter.localPort());
    m.oeffnen();
    auto texte = [&] {
        QStringList r;
        for (auto* l : m.kind<QWidget>("sc-empfang")->findChildren<QLabel*>()) r << l->text();
        return r.join(u'|');
    };
    const QString erwartet = S("UDP-Port ") + QString::number(halter.localPort()) + S(" konnte nicht geöffnet werden: ");
    EXPECT_TRUE(texte().startsWith(erwartet)) << texte().toStdString();
    EXPECT_FALSE(texte().contains(u"Empfang läuft")) << texte().toStdString();
    // The failed bind is a red line of the log with its reason.
    ASSERT_FALSE(m.s.scLogZeilen().isEmpty());
    EXPECT_TRUE(m.s.scLogZeilen().first().fehler.has_value());
    // Once the port is free and the receiver is applied again the banner says it listens.
    halter.close();
    m.s.setScReceive(true, std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(texte().startsWith(u"Empfang läuft auf UDP-Port ")) << texte().toStdString();
    m.s.setScReceive(false, std::nullopt);
}
