// The show-control category: the switches and their cards, the safety question before
// the first switch-on, the target fields with their commit rules, the mended checks of
// ports and hosts, and the check and log dialogs.

#include "es_hilfe.h"
#include "gemeinsam/warten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsShowcontrol : public EsTest {
protected:
    QWidget* karte(const QString& gewerk) { return finde<QWidget>(QStringLiteral("sc-ziel-") + gewerk); }
    template <class W = QWidget>
    W* in(const QString& gewerk, const QString& name) {
        QWidget* k = karte(gewerk);
        return k ? k->findChild<W*>(name) : nullptr;
    }
    void waehlen(QComboBox* c, const QString& wert) {
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(c->findData(wert));
        ASSERT_GE(c->currentIndex(), 0) << wert.toStdString();
        emit c->activated(c->currentIndex());
        ruhe();
    }
    // Switches sending on through the switch, answering the question when it comes.
    void sendenAn() {
        if (!state().scHinweisBestaetigt())
            imDialog([](QDialog* d) {
                d->findChild<QCheckBox*>(QStringLiteral("sc-hinweis-haken"))->setChecked(true);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-an")), Qt::LeftButton);
            });
        QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
        ruhe();
    }
};

TEST_F(EsShowcontrol, FreshInstallationAndReceiving) {
    oeffnen(QStringLiteral("showcontrol"));
    EXPECT_NE(finde<QWidget>(QStringLiteral("timecode-karte")), nullptr);
    EXPECT_NE(finde<QWidget>(QStringLiteral("midi-remote-karte")), nullptr);
    EXPECT_FALSE(finde<QAbstractButton>(QStringLiteral("sc-master"))->isChecked());
    EXPECT_FALSE(finde<QAbstractButton>(QStringLiteral("sc-empfang-schalter"))->isChecked());
    EXPECT_EQ(karte(QStringLiteral("licht")), nullptr);
    EXPECT_EQ(finde<QWidget>(QStringLiteral("sc-mitschnitt")), nullptr);

    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-empfang-schalter")), Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(state().scReceive);
    for (const char* g : {"licht", "audio", "video", "technik"}) {
        SCOPED_TRACE(g);
        ASSERT_NE(karte(QString::fromLatin1(g)), nullptr);
        EXPECT_NE(in(QString::fromLatin1(g), QStringLiteral("sc-ziel-status")), nullptr);
        EXPECT_EQ(in(QString::fromLatin1(g), QStringLiteral("sc-ziel-senden")), nullptr);
        EXPECT_EQ(in(QString::fromLatin1(g), QStringLiteral("sc-ziel-protokoll")), nullptr);
    }
    EXPECT_EQ(karte(QStringLiteral("requisiten")), nullptr);
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("sc-empfang-port"))->text(), u"8001");
    EXPECT_EQ(finde<QLabel>(QStringLiteral("sc-empfang-status"))->text(), u"warte auf Daten…");
    // "Mitschnitt" shows with the target cards, "Sync-Check" only while sending.
    EXPECT_NE(finde<QWidget>(QStringLiteral("sc-mitschnitt")), nullptr);
    EXPECT_EQ(finde<QWidget>(QStringLiteral("sc-sync-check")), nullptr);

    // Ports outside 1 to 65535 and text keep the stored port and say so in red.
    for (const char* text : {"0", "70000", "80a", "-5"}) {
        SCOPED_TRACE(text);
        tippen(finde<QLineEdit>(QStringLiteral("sc-empfang-port")), QString::fromLatin1(text));
        ruhe();
        EXPECT_EQ(state().scReceivePort, 8001);
        EXPECT_TRUE(meldung().contains(QStringLiteral("65535"))) << meldung().toStdString();
    }
    tippen(finde<QLineEdit>(QStringLiteral("sc-empfang-port")), QStringLiteral(" 9001 "));
    ruhe();
    EXPECT_EQ(state().scReceivePort, 9001);
    // The setter itself refuses a port no socket can listen on.
    state().setScReceive(std::nullopt, 0);
    EXPECT_EQ(state().scReceivePort, 9001);

    // A target that reports no status shows the note; QLab reports one.
    QTest::mouseClick(in<QAbstractButton>(QStringLiteral("audio"), QStringLiteral("sc-ziel-status")), Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(state().scTargetFor(QStringLiteral("audio")).abfragen);
    waehlen(in<QComboBox>(QStringLiteral("audio"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("osc"));
    EXPECT_NE(in(QStringLiteral("audio"), QStringLiteral("sc-kein-status")), nullptr);
    waehlen(in<QComboBox>(QStringLiteral("audio"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("qlab"));
    EXPECT_EQ(in(QStringLiteral("audio"), QStringLiteral("sc-kein-status")), nullptr);
    state().setScReceive(false, std::nullopt);
}

// The confirm button looks as it acts: until the box is ticked it shows the muted look
// of a button that does nothing (no accent fill, no white text), then the accent.
TEST_F(EsShowcontrol, ConfirmButtonLooksDisabledUntilTicked) {
    oeffnen(QStringLiteral("showcontrol"));
    struct Bild {
        int weiss = 0;       // pixels of white text
        int saettigung = 0;  // of the fill beside the text
    };
    const auto ansehen = [](QPushButton* k) {
        QCoreApplication::processEvents();
        const QImage b = k->grab().toImage();
        Bild bild;
        for (int y = 2; y < b.height() - 2; ++y)
            for (int x = 4; x < b.width() - 4; ++x) {
                const QColor c = b.pixelColor(x, y);
                if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250) ++bild.weiss;
            }
        bild.saettigung = b.pixelColor(6, b.height() / 2).hsvSaturation();
        return bild;
    };
    Bild aus, an;
    imDialog([&](QDialog* d) {
        auto* knopf = d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-an"));
        aus = ansehen(knopf);
        d->findChild<QCheckBox*>(QStringLiteral("sc-hinweis-haken"))->setChecked(true);
        an = ansehen(knopf);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-abbrechen")), Qt::LeftButton);
    });
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(aus.weiss, 0);
    EXPECT_LT(aus.saettigung, 40);
    EXPECT_GT(an.weiss, 0);
    EXPECT_GT(an.saettigung, 120);
}

TEST_F(EsShowcontrol, SafetyQuestionBeforeTheFirstSwitchOn) {
    oeffnen(QStringLiteral("showcontrol"));
    // Cancel: nothing stored, the switch stays off.
    bool gesperrt = false;
    imDialog([&](QDialog* d) {
        auto* an = d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-an"));
        gesperrt = !an->isEnabled();
        QTest::mouseClick(an, Qt::LeftButton);  // disabled: does nothing
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-abbrechen")), Qt::LeftButton);
    });
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(gesperrt);
    EXPECT_FALSE(state().scEnabled);
    EXPECT_FALSE(state().scHinweisBestaetigt());
    EXPECT_FALSE(finde<QAbstractButton>(QStringLiteral("sc-master"))->isChecked());

    sendenAn();
    EXPECT_TRUE(state().scEnabled);
    EXPECT_TRUE(state().scHinweisBestaetigt());
    EXPECT_EQ(state()._boxWert(QStringLiteral("scHinweisVersion")).toString(), u"unbekannt");
    EXPECT_TRUE(CrashLog::read().contains(QStringLiteral("Showcontrol-Sicherheitshinweis bestätigt")));
    EXPECT_NE(finde<QWidget>(QStringLiteral("sc-sync-check")), nullptr);
    EXPECT_NE(finde<QWidget>(QStringLiteral("sc-leerer-trigger")), nullptr);

    // Off and on again: no question any more.
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    EXPECT_FALSE(state().scEnabled);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(state().scEnabled);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // "Sync-Check" and "Mitschnitt" open their dialogs.
    for (const char* knopf : {"sc-sync-check", "sc-mitschnitt"}) {
        SCOPED_TRACE(knopf);
        bool offen = false;
        imDialog([&](QDialog* d) {
            offen = d != nullptr;
            if (d) d->reject();
        });
        QTest::mouseClick(finde<QWidget>(QString::fromLatin1(knopf)), Qt::LeftButton);
        warteBis([&] { return offen; });
        EXPECT_TRUE(offen);
        for (QDialog* d : fenster_->findChildren<QDialog*>()) d->close();
        ruhe();
    }
}

TEST_F(EsShowcontrol, TargetFieldsAndTheirRules) {
    state().bestaetigeScHinweis(QStringLiteral("test"));
    oeffnen(QStringLiteral("showcontrol"));
    sendenAn();
    QTest::mouseClick(in<QAbstractButton>(QStringLiteral("licht"), QStringLiteral("sc-ziel-senden")), Qt::LeftButton);
    ruhe();
    ASSERT_TRUE(state().scTargetFor(QStringLiteral("licht")).enabled);

    // grandMA3: port 8000, prefix and sequence with their hints.
    waehlen(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("ma3"));
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).port, 8000);
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-prefix"))->placeholderText(), u"leer = /cmd");
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-sequenz"))->placeholderText(), u"leer = aktiv");

    // MSC keeps the port and shows device, Dev-ID 0 and the format "Alle".
    waehlen(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("msc"));
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).port, 8000);
    ASSERT_NE(in(QStringLiteral("licht"), QStringLiteral("sc-ziel-geraet")), nullptr);
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-devid"))->text(), u"0");
    EXPECT_EQ(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-format"))->currentText(), u"Alle");
    EXPECT_EQ(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-geraet"))->placeholderText(), u"MIDI-Gerät…");
    struct Fall {
        const char* feld;
        const char* text;
        int64_t ScTarget::*wert;
        int64_t erwartet;
    };
    const Fall faelle[] = {{"sc-ziel-devid", "200", &ScTarget::mscDevice, 127}, {"sc-ziel-devid", "abc", &ScTarget::mscDevice, 127}};
    for (const Fall& f : faelle) {
        tippen(in<QLineEdit>(QStringLiteral("licht"), QString::fromLatin1(f.feld)), QString::fromLatin1(f.text));
        ruhe();
        EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).*f.wert, f.erwartet) << f.text;
    }
    waehlen(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("midi"));
    const Fall kanal[] = {{"sc-ziel-kanal", "0", &ScTarget::midiChannel, 1}, {"sc-ziel-kanal", "200", &ScTarget::midiChannel, 16},
                          {"sc-ziel-kanal", "abc", &ScTarget::midiChannel, 16}};
    for (const Fall& f : kanal) {
        tippen(in<QLineEdit>(QStringLiteral("licht"), QString::fromLatin1(f.feld)), QString::fromLatin1(f.text));
        ruhe();
        EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).*f.wert, f.erwartet) << f.text;
    }
    // A stored device that is not there shows as offline.
    state().setScTarget(QStringLiteral("licht"), {.midiPort = QStringLiteral("Weg")});
    ruhe();
    EXPECT_EQ(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-geraet"))->placeholderText(), u"Weg (offline)");

    // EOS: an emptied list stores "1" and keeps its empty text until the list changes.
    waehlen(in<QComboBox>(QStringLiteral("licht"), QStringLiteral("sc-ziel-protokoll")), QStringLiteral("eos"));
    auto* liste = in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-liste"));
    auto* host = in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-host"));
    auto* port = in<QLineEdit>(QStringLiteral("licht"), QStringLiteral("sc-ziel-port"));
    liste->setFocus();
    liste->clear();
    host->setFocus();
    ruhe();
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).eosList, u"1");
    EXPECT_EQ(liste->text(), QString());
    // Leaving the port with "80a" keeps the stored port (in red) and the typed text.
    port->setFocus();
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("80a"));
    host->setFocus();
    ruhe();
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).port, 8000);
    EXPECT_EQ(port->text(), u"80a");
    EXPECT_TRUE(meldung().contains(QStringLiteral("65535")));
    // An empty host keeps the stored host (the mended rule).
    tippen(host, QStringLiteral("  "));
    ruhe();
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).host, u"127.0.0.1");
    tippen(host, QStringLiteral(" 10.0.0.5 "));
    ruhe();
    EXPECT_EQ(state().scTargetFor(QStringLiteral("licht")).host, u"10.0.0.5");
    // The TCP chip flips the transport.
    auto* tcp = in<QPushButton>(QStringLiteral("licht"), QStringLiteral("sc-ziel-tcp"));
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->text(), u"UDP");
    QTest::mouseClick(tcp, Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(state().scTargetFor(QStringLiteral("licht")).useTcp);
    EXPECT_EQ(in<QPushButton>(QStringLiteral("licht"), QStringLiteral("sc-ziel-tcp"))->text(), u"TCP");

    // A protocol not offered for its department still shows, at the end.
    state().setScTarget(QStringLiteral("video"), {.enabled = true, .protocol = QStringLiteral("eos")});
    ruhe();
    auto* video = in<QComboBox>(QStringLiteral("video"), QStringLiteral("sc-ziel-protokoll"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->itemData(video->count() - 1).toString(), u"eos");
    EXPECT_EQ(video->currentData().toString(), u"eos");
}

}  // namespace
