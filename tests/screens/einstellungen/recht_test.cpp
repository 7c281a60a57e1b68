// The legal category: the six full texts in the view's language, the maker's details
// with their links and the copy action, and the licence page opened from it.

#include "es_hilfe.h"

#include "gemeinsam/warten.h"
#include "screens/proben_medien/unter_x.h"
#include "utils/absturz/crash_log.h"

#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/host/build_angaben.h"
#include "utils/recht/drittlizenzen_volltexte.h"
#include "utils/recht/rechtstexte.h"
#include "views/programm/lizenz_seite.h"

#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The fixture works on values that outlive a single test, the maker's details and the URL opener,
// so a test may set them freely and leave the reset to the teardown.
class EsRecht : public EsTest {
protected:
    // Empty details and an empty opener replace whatever the test set. An opener may hold
    // references to the test's locals, as the one that fills geoeffnet does, so it must not stay
    // installed once the test body has ended.
    void TearDown() override {
        setAnbieterAngaben({});
        setUrlOeffner({});
        EsTest::TearDown();
    }
    // The text of the legal dialog the button opens; closes it with "Schließen".
    QString volltext(const QString& knopf) {
        // The handler is handed over before the click that opens the dialog, and it fills this
        // local by reference. A failed ASSERT inside the handler leaves only the handler, so the
        // caller then gets an empty string back.
        QString text;
        imDialog([&text](QDialog* d) {
            ASSERT_NE(d, nullptr);
            text = d->findChild<QTextBrowser*>(QStringLiteral("rechtstext"))->toPlainText();
            auto* zu = d->findChild<QWidget*>(QStringLiteral("rechtstext-schliessen"));
            QTest::mouseClick(zu, Qt::LeftButton, {}, zu->rect().center());
        });
        tippe(knopf);
        return text;
    }
};

TEST_F(EsRecht, EveryFullTextOpensTrimmedInTheViewsLanguage) {
    using Text = QString (*)(bool);
    // Each button is paired with the function that supplies its text; the flag is true for German
    // and false for English.
    const QList<std::pair<const char*, Text>> karten{
        {"recht-impressum-volltext", impressumText},       {"recht-datenschutz-volltext", datenschutzText},
        {"recht-lizenzbedingungen-volltext", lizenzText},  {"recht-zweckbestimmung-volltext", zweckbestimmungText},
        {"recht-widerruf-volltext", widerrufText},          {"recht-drittlizenzen-volltext", drittlizenzenText}};
    oeffnen(QStringLiteral("recht"));
    EXPECT_TRUE(alle(QStringLiteral("spaeter")).isEmpty());
    for (const auto& [knopf, text] : karten) {
        SCOPED_TRACE(knopf);
        const QString gezeigt = volltext(QString::fromLatin1(knopf));
        EXPECT_EQ(gezeigt, text(true).trimmed());
        EXPECT_FALSE(gezeigt.startsWith(u'\n'));
        EXPECT_FALSE(gezeigt.endsWith(u'\n'));
    }
    // The language changes while the page is open. The second pass finds the buttons by the same
    // object names, so these must not depend on the language.
    setzeAnsichtsSprache(fenster_.get(), QStringLiteral("en"));
    ruhe();
    for (const auto& [knopf, text] : karten) {
        SCOPED_TRACE(knopf);
        EXPECT_EQ(volltext(QString::fromLatin1(knopf)), text(false).trimmed());
    }
    // The English texts name the binding German version where the outline says so.
    EXPECT_TRUE(lizenzText(false).contains(u"German version is binding"));
    EXPECT_TRUE(widerrufText(false).contains(u"German version is binding"));
}

TEST_F(EsRecht, TheMakersDetailsLinkAndCopyAsSevenLines) {
    oeffnen(QStringLiteral("recht"));
    // A build without the details says so and copies nothing.
    EXPECT_NE(finde(QStringLiteral("recht-ohne-anbieter")), nullptr);
    auto* kopieren = finde<PillButton>(QStringLiteral("recht-kopieren"));
    ASSERT_NE(kopieren, nullptr);
    EXPECT_FALSE(kopieren->aktiviert());
    EXPECT_TRUE(impressumText(true).contains(u"ohne Anbieterangaben"));

    setAnbieterAngaben({"Erika Muster", "Bühnenweg 1", "12345 Theaterstadt", "Deutschland", "post@example.invalid",
                        "+49 30 123456", "https://example.invalid"});
    // The details were set after the page was opened. Leaving the category and coming back makes
    // the page show them; the links and the copy below need that.
    es().kategorieWaehlen(QStringLiteral("allgemein"));
    es().kategorieWaehlen(QStringLiteral("recht"));
    ruhe();
    QList<QUrl> geoeffnet;
    setUrlOeffner([&](const QUrl& u) {
        geoeffnet << u;
        return true;
    });
    // No "open" on the PATH: the links go to the URL opener, which keeps them here.
    QTemporaryDir ohneOpen;
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", ohneOpen.path().toLocal8Bit());
    for (const char* zeile : {"recht-email", "recht-web"}) {
        QWidget* z = finde(QString::fromLatin1(zeile));
        ASSERT_NE(z, nullptr) << zeile;
        auto* link = z->findChild<Hoverable*>();
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    // The result is kept in a variable so that PATH is restored before the ASSERT, which returns
    // from the test when it fails. The two index accesses after it rely on both URLs being there.
    const bool beide = warteBis([&] { return geoeffnet.size() == 2; });
    qputenv("PATH", pfad);
    ASSERT_TRUE(beide);
    EXPECT_EQ(geoeffnet[0], QUrl(QStringLiteral("mailto:post@example.invalid")));
    EXPECT_EQ(geoeffnet[1], QUrl(QStringLiteral("https://example.invalid")));

    tippe(QStringLiteral("recht-kopieren"));
    // A trailing line break would add an eighth, empty element here and fail the comparison.
    const QStringList zeilen = QApplication::clipboard()->text().split(u'\n');
    EXPECT_EQ(zeilen, (QStringList{"Erika Muster", "Bühnenweg 1", "12345 Theaterstadt", "Deutschland", "post@example.invalid",
                                   "+49 30 123456", "https://example.invalid"}));
    EXPECT_EQ(meldung(), u"Angaben kopiert");
    EXPECT_TRUE(impressumText(true).contains(u"Erika Muster\nBühnenweg 1"));
    EXPECT_TRUE(widerrufText(false).contains(u"post@example.invalid"));
}

// What the two copy buttons put on the clipboard reaches another program through the X
// server, not only this process: xclip reads the seven lines and the whole log.
TEST_F(EsRecht, AnotherProgramReadsWhatWasCopied) {
    // Outside the child the test only calls imKindAusfuehren and returns; everything below runs in
    // the child.
    if (!imKind()) return imKindAusfuehren();
    const auto vomXServer = [] {
        QProcess p;
        p.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        EXPECT_TRUE(p.waitForStarted(10000)) << "xclip is missing (scripts/deps --test)";
        // This process owns the clipboard and answers xclip from its event loop.
        EXPECT_TRUE(warteBis([&] { return p.state() == QProcess::NotRunning; }));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QStringList angaben{"Erika Muster", "Bühnenweg 1", "12345 Theaterstadt", "Deutschland", "post@example.invalid",
                              "+49 30 123456", "https://example.invalid"};
    setAnbieterAngaben({angaben[0], angaben[1], angaben[2], angaben[3], angaben[4], angaben[5], angaben[6]});
    oeffnen(QStringLiteral("recht"));
    tippe(QStringLiteral("recht-kopieren"));
    EXPECT_EQ(vomXServer().split(u'\n'), angaben);

    CrashLog::clear();
    // Each piece carries the length reached so far: "Zeile 0 ", "Zeile 8 ", "Zeile 16 ", "Zeile 25
    // " and so on. The pieces therefore differ, and a gap or a repeat in the middle would show.
    QString lang;
    while (lang.size() < 10000) lang += QStringLiteral("Zeile %1 ").arg(lang.size());
    CrashLog::record(lang, std::nullopt, QStringLiteral("test"));
    es().kategorieWaehlen(QStringLiteral("hilfe"));
    ruhe();
    auto* kopieren = finde<PillButton>(QStringLiteral("diagnose-kopieren"));
    ASSERT_NE(kopieren, nullptr);
    QTest::mouseClick(kopieren, Qt::LeftButton, {}, kopieren->rect().center());
    const QString gelesen = vomXServer();
    // Equality with the log alone would also hold if the log itself had been cut short; the length
    // rules that out.
    EXPECT_GT(gelesen.size(), 10000);
    EXPECT_EQ(gelesen, CrashLog::read());
}

TEST_F(EsRecht, TheRegistryTakesItsSourceOnceAndThePageListsEachEntryOnce) {
    // The register is shared by the whole process, so it is emptied here and again at the end,
    // where the test's own source is dropped.
    LizenzRegister::leeren();
    LizenzRegister::anmelden([](const LizenzRegister::Leser& leser) {
        // A source stops when the reader stops listening.
        for (const char* n : {"eins", "zwei", "drei"})
            if (!leser({{QString::fromLatin1(n)}, QStringLiteral("Text ") + QLatin1String(n), QStringLiteral("MIT")})) return;
    });
    int gelesen = 0;
    // The first entry makes the counter 1 and asks for more, the second makes it 2 and returns
    // false. "drei" is not delivered; a source that went on regardless would bring the counter to
    // 3.
    LizenzRegister::lesen([&](const LizenzEintrag&) { return ++gelesen < 2; });
    EXPECT_EQ(gelesen, 2);

    oeffnen(QStringLiteral("recht"));
    // The page is opened twice because entries doubled by a repeated registration would only show
    // the second time.
    for (int i = 0; i < 2; ++i) {
        int zeilen = 0;
        QString text;
        imDialog([&](QDialog* d) {
            auto* seite = qobject_cast<LizenzSeite*>(d);
            ASSERT_NE(seite, nullptr);
            zeilen = seite->liste()->count();
            // Row 1 is "zwei" only if the list keeps the source's order; sorted by name it would
            // be "eins".
            seite->liste()->setCurrentRow(1);
            text = seite->text()->toPlainText();
            // The row count and text are copied out before the dialog closes, as the checks run
            // after it.
            seite->accept();
        });
        tippe(QStringLiteral("recht-drittlizenzen-alle"));
        // Our source, plus the build's table when this test found it: each entry once.
        EXPECT_GE(zeilen, 3);
        EXPECT_EQ(text, u"Text zwei");
    }
    // One source is the test's own, and the build's table may be the second. Registering that
    // table at each opening would give 3 after two rounds.
    EXPECT_LE(LizenzRegister::quellen(), 2);
    EXPECT_EQ(lizenzEintragText(QStringLiteral(" Hinweis \n"), QStringLiteral("\nCopyright X\n"), {QStringLiteral("LGPL\n"), QStringLiteral("GPL")}),
              u"Hinweis\n\nCopyright X\n\nLGPL\n\nGPL");
    LizenzRegister::leeren();
}

}  // namespace
