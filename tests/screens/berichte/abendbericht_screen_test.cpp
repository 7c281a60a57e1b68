// The evening report in the running program: the performance screen's button opens it;
// typing, picks and deletions reach the report; a report replaced or removed behind the
// screen (a merge, an undo) takes the typing or closes the screen; the PDF export writes
// a real file through the save dialog.

#include "screens/shell_hilfe.h"

#include "models/show_report.h"
#include "providers/berichte/app_state_reports.h"
#include "screens/berichte/show_report_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "utils/dateien/speichern.h"
#include "views/programm/tab_tabelle.h"
#include "views/dialoge/hinweise.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace kulisso::test {
namespace {

class Abendbericht : public GestarteteShellTest {
protected:
    void ruhe() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
    }
    // The performance tab in front (the switch fades).
    VorstellungScreen* vs() {
        shell()->_switchTab(tabs::vorstellung);
        auto* v = shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>();
        EXPECT_TRUE(v && warteBis([&] { return v->isVisible(); }));
        ruhe();
        return v;
    }
    ShowReportScreen* oeffnen() {
        VorstellungScreen* v = vs();
        EXPECT_TRUE(v);
        if (!v) return nullptr;
        QWidget* knopf = v->findChild<QWidget*>("vs-bericht");
        EXPECT_TRUE(knopf && knopf->isEnabled());
        if (!knopf) return nullptr;
        QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
        warteBis([&] { return v->berichtSeite() != nullptr; });
        return v->berichtSeite();
    }
    // The widget of that name in the screen as built now (a rebuild leaves the old
    // ones hidden until they are deleted).
    template <class W = QLineEdit>
    W* finde(ShowReportScreen* s, const QString& name) {
        for (W* w : s->findChildren<W*>(name))
            if (w->isVisibleTo(s)) return w;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    // A click on a tick box's box.
    void ankreuzen(QCheckBox* k) {
        ASSERT_TRUE(k);
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(6, k->height() / 2));
    }
    ShowReport* bericht(ShowReportScreen* s) { return AppStateReportOps::bericht(*state(), s->schluessel()); }
};

TEST_F(Abendbericht, ButtonOpensTodaysReportAndEditsReachIt) {
    ShowReportScreen* s = oeffnen();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    ASSERT_TRUE(bericht(s));
    EXPECT_EQ(bericht(s)->date, AppStateReportOps::_isoDate(QDateTime::currentDateTime()));

    // Typing: stored as typed, without a rebuild; Enter goes nowhere else.
    const int bauten = s->aufbauten();
    QLineEdit* ort = finde(s, "bericht-ort-r0");
    ASSERT_TRUE(ort);
    ort->setFocus();
    QTest::keyClicks(ort, "Studio ");
    QTest::keyClick(ort, Qt::Key_Return);
    EXPECT_EQ(bericht(s)->venue, "Studio ");
    EXPECT_EQ(s->aufbauten(), bauten);

    // The number is stored when its edit ends (Tab, Enter, a click into another field),
    // not while it is typed: "1" on the way to "12" is not the first performance. A
    // letter in it means no explicit number; the title counts.
    QLineEdit* nr = finde(s, "bericht-nummer");
    nr->setFocus();
    QTest::keyClicks(nr, "1");
    EXPECT_FALSE(bericht(s)->vorstellungNr);
    QTest::keyClicks(nr, "2");
    EXPECT_FALSE(bericht(s)->vorstellungNr);
    QTest::keyClick(nr, Qt::Key_Tab);
    EXPECT_EQ(bericht(s)->vorstellungNr, 12);
    EXPECT_TRUE(finde<QLabel>(s, "abendbericht-untertitel")->text().startsWith("12. Vorstellung"));
    nr = finde(s, "bericht-nummer");
    nr->setFocus();
    nr->selectAll();
    QTest::keyClicks(nr, "7");
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(bericht(s)->vorstellungNr, 7);
    EXPECT_TRUE(finde<QLabel>(s, "abendbericht-untertitel")->text().startsWith("7. Vorstellung"));
    QTest::keyClicks(finde(s, "bericht-nummer"), "x");
    EXPECT_EQ(bericht(s)->vorstellungNr, 7);
    QTest::mouseClick(finde(s, "bericht-beginn"), Qt::LeftButton);
    EXPECT_FALSE(bericht(s)->vorstellungNr);
    EXPECT_TRUE(finde<QLabel>(s, "abendbericht-untertitel")->text().startsWith("1. Vorstellung"));

    // Structural edits: a switch, an incident added and deleted, a cast entry switched.
    ankreuzen(finde<QCheckBox>(s, "bericht-standing"));
    EXPECT_TRUE(bericht(s)->standingOvations);
    const qsizetype vorher = bericht(s)->incidents.size();
    QTest::mouseClick(finde<QPushButton>(s, "vorfall-dazu-medizin"), Qt::LeftButton);
    ASSERT_EQ(bericht(s)->incidents.size(), vorher + 1);
    EXPECT_EQ(bericht(s)->incidents.last().category, "medizin");
    QLineEdit* text = finde(s, QStringLiteral("vorfall-text-%1").arg(vorher));
    text->setFocus();
    QTest::keyClicks(text, "Kreislauf");
    EXPECT_EQ(bericht(s)->incidents.last().text, "Kreislauf");
    QWidget* weg = finde<QWidget>(s, QStringLiteral("vorfall-loeschen-%1").arg(vorher));
    QTest::mouseClick(weg, Qt::LeftButton, {}, weg->rect().center());
    EXPECT_EQ(bericht(s)->incidents.size(), vorher);
    QTest::mouseClick(finde<QPushButton>(s, "besetzung-dazu-gast"), Qt::LeftButton);
    QTest::mouseClick(finde<QPushButton>(s, "besetzung-art-0"), Qt::LeftButton);
    EXPECT_EQ(bericht(s)->cast[0].art, "krank");
    EXPECT_TRUE(finde(s, "besetzung-krank-0"));

    // The back button closes; the report stays with the production.
    const QString id = bericht(s)->id;
    QTest::mouseClick(finde<QToolButton>(s, "abendbericht-zurueck"), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(vs()->berichtSeite(), nullptr);
    ASSERT_EQ(state()->currentProduction()->showReports.size(), 1);
    EXPECT_EQ(state()->currentProduction()->showReports[0].id, id);
    EXPECT_EQ(state()->currentProduction()->showReports[0].venue, "Studio ");
}

TEST_F(Abendbericht, ReportsReplacedBehindTheScreenTakeTheTypingOrCloseIt) {
    ShowReportScreen* s = oeffnen();
    ASSERT_TRUE(s);
    QLineEdit* beginn = finde(s, "bericht-beginn");
    beginn->setFocus();
    QTest::keyClicks(beginn, "19:");
    // A merge puts new report objects in place of the old ones.
    Production& p = *state()->currentProduction();
    const QList<ShowReport> neu = p.showReports;
    p.showReports = QList<ShowReport>();
    p.showReports = neu;
    state()->notifyListeners();
    QTest::keyClicks(beginn, "30");
    EXPECT_EQ(bericht(s)->begin, "19:30");

    // The report removed (an undo of its making): typing changes nothing and closes.
    p.showReports.clear();
    QTest::keyClicks(beginn, "!");
    ruhe();
    EXPECT_TRUE(p.showReports.isEmpty());
    EXPECT_EQ(vs()->berichtSeite(), nullptr);
}

TEST_F(Abendbericht, HouseContactsTickAndSignatureLinesPick) {
    Contact k;
    k.id = "k1";
    k.role = "Tontechnik";
    k.name = "Eva";
    state()->houseProfile.contacts = {k};
    HouseStage buehne;
    buehne.name = "Großes Haus";
    buehne.seats = " 480 ";
    state()->houseProfile.stages = {buehne};
    ShowReportScreen* s = oeffnen();
    ASSERT_TRUE(s);
    ankreuzen(finde<QCheckBox>(s, "meister-haus-k1"));
    ASSERT_EQ(bericht(s)->personal.size(), 1);
    EXPECT_EQ(bericht(s)->personal[0].kontaktId, "k1");
    ankreuzen(finde<QCheckBox>(s, "meister-haus-k1"));
    EXPECT_TRUE(bericht(s)->personal.isEmpty());

    // The stage pick fills the venue and the seats, and the fields show it at once.
    QToolButton* wahl = finde<QToolButton>(s, "bericht-buehne");
    ASSERT_TRUE(wahl && wahl->menu());
    wahl->menu()->actions().first()->trigger();
    EXPECT_EQ(bericht(s)->venue, "Großes Haus");
    EXPECT_EQ(bericht(s)->seatsTotal, "480");
    EXPECT_EQ(s->refreshCount(), 1);
    EXPECT_EQ(finde(s, "bericht-plaetze-r1")->text(), "480");

    QToolButton* haus = finde<QToolButton>(s, "unterschrift-haus-0");
    ASSERT_TRUE(haus && haus->menu());
    haus->menu()->actions().first()->trigger();
    EXPECT_EQ(bericht(s)->signatures[0].role, "Tontechnik");
    EXPECT_EQ(finde(s, "unterschrift-name-0-r2")->text(), "Eva");
}

// The proposed name speaks the language of the screen: "Abendbericht_" or
// "Show-report_", the production's name and the date.
TEST_F(Abendbericht, ProposedNameInTheScreensLanguage) {
    ShowReportScreen* s = oeffnen();
    ASSERT_TRUE(s);
    state()->currentProduction()->name = "Tosca";
    QStringList vorschlaege;
    DateiDialoge dlg;
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        return std::nullopt;
    };
    setDateiDialoge(dlg);
    for (const auto& [sprache, praefix] : {std::pair{"de", "Abendbericht_"}, {"en", "Show-report_"}}) {
        SCOPED_TRACE(sprache);
        state()->setAppLocale(QString::fromLatin1(sprache));
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return AppLocalizations::of(s).localeName() == QLatin1String(sprache); }));
        vorschlaege.clear();
        s->_exportPdf();
        ASSERT_TRUE(warteBis([&] { return !vorschlaege.isEmpty(); }));
        EXPECT_EQ(vorschlaege.first(), QString::fromLatin1(praefix) + "Tosca_" + bericht(s)->date + ".pdf");
    }
    dateiDialogeZuruecksetzen();
    state()->setAppLocale(QStringLiteral("de"));
    EXPECT_EQ(abendberichtDateiname("Die Zauberflöte", "2026-3-7", "Show-report_"), "Show-report_Die_Zauberflöte_2026-3-7.pdf");
}

TEST_F(Abendbericht, ExportWritesTheReportThroughTheSaveDialog) {
    ShowReportScreen* s = oeffnen();
    ASSERT_TRUE(s);
    state()->currentProduction()->name = "Tosca / Oper";
    ReportIncident fremd("feuerwehr");
    fremd.text = "Brandwache";
    bericht(s)->incidents << fremd;
    QTemporaryDir ziel;
    QString vorschlag;
    DateiDialoge dlg;
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlag = a.vorschlag;
        return ziel.filePath("abend");
    };
    setDateiDialoge(dlg);
    QWidget* pdf = finde<QWidget>(s, "abendbericht-pdf");
    QTest::mouseClick(pdf, Qt::LeftButton, {}, pdf->rect().center());
    ASSERT_TRUE(warteBis([&] { return QFile::exists(ziel.filePath("abend.pdf")); }));
    dateiDialogeZuruecksetzen();
    EXPECT_EQ(vorschlag, "Abendbericht_Tosca_Oper_" + bericht(s)->date + ".pdf");
    QProcess text;
    text.start("pdftotext", {ziel.filePath("abend.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("Brandwache"));
    EXPECT_EQ(abendberichtDateiname("Die Zauberflöte", "2026-3-7"), "Abendbericht_Die_Zauberflöte_2026-3-7.pdf");

    // A name beyond Latin-1 is proposed as typed.
    state()->currentProduction()->name = "Sommer – Łódź €";
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlag = a.vorschlag;
        return ziel.filePath("zwei");
    };
    setDateiDialoge(dlg);
    pdf = finde<QWidget>(s, "abendbericht-pdf");
    QTest::mouseClick(pdf, Qt::LeftButton, {}, pdf->rect().center());
    ASSERT_TRUE(warteBis([&] { return QFile::exists(ziel.filePath("zwei.pdf")); }));
    dateiDialogeZuruecksetzen();
    EXPECT_EQ(vorschlag, QString::fromUtf8("Abendbericht_Sommer_–_Łódź_€_") + bericht(s)->date + ".pdf");
}

}  // namespace
}  // namespace kulisso::test
