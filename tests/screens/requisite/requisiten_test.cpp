// The props page: the list with its cells, pickers, stock and photos, reordering by a
// drop, the prop tables with their drop targets, and the prop window.

#include "requisite_hilfe.h"

#include "gemeinsam/eingabe.h"
#include "screens/proben_medien/unter_x.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/requisite/requisite_seiten.h"
#include "screens/requisite/requisiten.h"
#include "screens/requisite/requisitentische.h"
#include "views/dialoge/app_dialog.h"
#include "views/ansicht_hilfe.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/programm/tour_anker.h"

#include <QBuffer>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

PropItem requisit(const QString& id, const QString& name, const QString& ort = {}) {
    PropItem r;
    r.id = id;
    r.name = name;
    r.bereitstellung = ort;
    return r;
}

class RequisitenTest : public SeitenTest {
protected:
    const PropItem& prop(const QString& id) {
        for (const PropItem& r : prod().propPlan)
            if (r.id == id) return r;
        static PropItem keins;
        return keins;
    }
    _RequisitenView* liste() {
        auto* v = zeigen(new _RequisitenView(*state));
        aktivieren(fenster.get());
        return v;
    }
    _PropRow* zeile(_RequisitenView* v, const QString& id) {
        _PropRow* z = nullptr;
        warteBis([&] { return (z = v->zeile(id)) != nullptr; });
        return z;
    }
};

TEST_F(RequisitenTest, ZeilenSpeichernJedeZelleUndWaehlenCueUndStatus) {
    prod().propPlan << requisit("p1", "Brief") << requisit("p2", "Koffer");
    prod().propPlan[1].status = "verlegt";
    prod().propPlan[1].cueId = "geloescht";
    auto* v = liste();
    EXPECT_FALSE(v->leer()->isVisible());
    _PropRow* z1 = zeile(v, "p1");
    _PropRow* z2 = zeile(v, "p2");
    ASSERT_TRUE(z1 && z2);
    EXPECT_EQ(z1->objectName(), "req-teil-p1");

    tippen(z1->name()->editor(), " Tisch ");
    tippen(z1->bereitstellung()->editor(), " Gasse 2 ");
    EXPECT_EQ(prop("p1").name, "Brief Tisch ");  // the name as typed
    EXPECT_EQ(prop("p1").bereitstellung, "Gasse 2");

    // A status outside the four shows "Offen" until one is picked.
    EXPECT_EQ(z2->status()->currentText(), "Offen");
    EXPECT_EQ(prop("p2").status, "verlegt");
    z2->status()->activated(z2->status()->findData("bereit"));
    EXPECT_EQ(prop("p2").status, "bereit");

    // A cue that no longer exists reads "kein Cue", dimmed; a props cue sets the scene,
    // "kein Cue" then keeps it.
    EXPECT_EQ(z2->cueWahl()->text(), "kein Cue");
    EXPECT_TRUE(z2->cueWahl()->leer());
    QMenu* m = z2->cueWahl()->menueBauen();
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_EQ(m->actions()[1]->text(), "R4 Brief · Bild 3");
    m->actions()[1]->trigger();
    EXPECT_EQ(prop("p2").cueId, "r1");
    EXPECT_EQ(prop("p2").szene, "s3");
    ASSERT_TRUE(warteBis([&] { return v->zeile("p2")->cueWahl()->text() == "R4"; }));
    v->zeile("p2")->cueWahl()->menueBauen()->actions()[0]->trigger();
    EXPECT_EQ(prop("p2").cueId, "");
    EXPECT_EQ(prop("p2").szene, "s3");

    // Delete asks nothing.
    QTest::mouseClick(v->zeile("p1")->findChild<DeleteButton*>("req-loeschen"), Qt::LeftButton);
    EXPECT_EQ(prod().propPlan.size(), 1);
}

// The photo column's heading stands whole in either language ("PHOTO" was cut to
// "PHOT"), and the rows' photo column is as wide as the header's.
TEST_F(RequisitenTest, FotoUeberschriftGanzInBeidenSprachen) {
    prod().propPlan << requisit("p1", "Brief");
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        auto* v = liste();
        setzeAnsichtsSprache(fenster.get(), QString::fromLatin1(sprache));
        QEvent wechsel(QEvent::LanguageChange);
        QCoreApplication::sendEvent(fenster.get(), &wechsel);
        _PropRow* z = zeile(v, "p1");
        ASSERT_NE(z, nullptr);
        QCoreApplication::processEvents();
        QLabel* foto = nullptr;
        for (QLabel* l : v->findChildren<QLabel*>())
            if (l->isVisible() && (l->text() == u"FOTO" || l->text() == u"PHOTO")) foto = l;
        ASSERT_NE(foto, nullptr);
        EXPECT_EQ(foto->text(), sprache == std::string("en") ? "PHOTO" : "FOTO");
        EXPECT_GE(foto->contentsRect().width(), foto->fontMetrics().horizontalAdvance(foto->text())) << foto->width();
        const int x = foto->mapTo(v, QPoint()).x();
        bool buendig = false;
        for (QWidget* w : z->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->mapTo(v, QPoint()).x() == x && w->width() == foto->width()) buendig = true;
        EXPECT_TRUE(buendig) << "no column of the row under the heading";
    }
}

// A prop's state chooser names the four states in the language of the view, and
// follows a switch: a state outside the four shows as "Offen" / "Open".
TEST_F(RequisitenTest, StatusWahlSprichtDieSpracheDerAnsicht) {
    prod().propPlan << requisit("p1", "Brief") << requisit("p2", "Koffer");
    prod().propPlan[1].status = "verlegt";
    auto* v = liste();
    const struct {
        const char* sprache;
        QStringList namen;
    } faelle[] = {{"en", {"Open", "Ready", "Missing", "Broken"}}, {"de", {"Offen", "Bereit", "Fehlt", "Kaputt"}}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeAnsichtsSprache(fenster.get(), QString::fromLatin1(f.sprache));
        QEvent wechsel(QEvent::LanguageChange);
        QCoreApplication::sendEvent(fenster.get(), &wechsel);
        QCoreApplication::processEvents();
        _PropRow* z1 = zeile(v, "p1");
        _PropRow* z2 = zeile(v, "p2");
        ASSERT_TRUE(z1 && z2);
        QStringList namen;
        for (int i = 0; i < z1->status()->count(); ++i) namen << z1->status()->itemText(i);
        EXPECT_EQ(namen, f.namen);
        EXPECT_EQ(z2->status()->currentText(), f.namen.first());
    }
}

TEST_F(RequisitenTest, FundusSpeichertEinfuegtEntferntUndUeberstehtNeustart) {
    prod().propPlan << requisit("p1", "Tisch", "links") << requisit("p2", " tisch ", "rechts") << requisit("p3", "")
                    << requisit("p4", "");
    auto* v = liste();
    // Empty: dimmed, explained, pressing does nothing.
    EXPECT_FALSE(v->fundusKnopf()->aktiviert());
    EXPECT_EQ(v->fundusKnopf()->toolTip(), "Fundus ist leer, speichere zuerst Requisiten im Fundus");
    EXPECT_EQ(v->fundusKnopf()->label(), "Aus Fundus einfügen");

    zeile(v, "p1")->fundusKnopf()->click();
    EXPECT_EQ(hinweis(), "„Tisch“ im Fundus gespeichert");
    zeile(v, "p2")->fundusKnopf()->click();
    ASSERT_EQ(state->globalProps.size(), 1);
    EXPECT_EQ(state->globalProps[0].value("name"), "tisch");
    EXPECT_EQ(state->globalProps[0].value("bereitstellung"), "rechts");
    ASSERT_TRUE(warteBis([&] { return v->fundusKnopf()->label() == "Aus Fundus einfügen (1)"; }));
    EXPECT_TRUE(v->fundusKnopf()->aktiviert());
    EXPECT_TRUE(v->fundusKnopf()->toolTip().isEmpty());
    // Nameless props each add an entry.
    zeile(v, "p3")->fundusKnopf()->click();
    EXPECT_EQ(hinweis(), "„Requisite“ im Fundus gespeichert");
    zeile(v, "p4")->fundusKnopf()->click();
    ASSERT_EQ(state->globalProps.size(), 3);

    QTest::mouseClick(v->fundusKnopf(), Qt::LeftButton);
    QWidget* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = finde("fundus-dialog")) && d->isVisible(); }));
    const auto titel = d->findChildren<QLabel*>("fundus-titel");
    ASSERT_EQ(titel.size(), 3);
    EXPECT_EQ(titel[0]->text(), "tisch");
    EXPECT_EQ(titel[1]->text(), "(ohne Name)");
    // Inserting twice gives two props; the dialog stays open.
    auto einfuegen = [&] { d->findChild<QWidget*>("fundus-eintrag-0")->findChild<QToolButton*>("fundus-einfuegen")->click(); };
    einfuegen();
    EXPECT_EQ(hinweis(), "„tisch“ eingefügt");
    ASSERT_TRUE(warteBis([&] { return d->findChild<QWidget*>("fundus-eintrag-0") != nullptr; }));
    einfuegen();
    ASSERT_EQ(prod().propPlan.size(), 6);
    const PropItem& a = prod().propPlan[4];
    const PropItem& b = prod().propPlan[5];
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.name, "tisch");
    EXPECT_EQ(a.status, "offen");
    EXPECT_EQ(b.cueId, "");
    EXPECT_TRUE(d->isVisible());
    for (int i = 0; i < 3; ++i) {
        QWidget* e = nullptr;
        ASSERT_TRUE(warteBis([&] { return (e = d->findChild<QWidget*>("fundus-eintrag-0")) && e->isVisible(); }));
        QTest::mouseClick(e->findChild<DeleteButton*>("fundus-entfernen"), Qt::LeftButton);
    }
    EXPECT_TRUE(state->globalProps.isEmpty());
    ASSERT_TRUE(warteBis([&] { return d->findChild<QLabel*>("fundus-leer") != nullptr; }));

    // The stock lives in the store, not in the production.
    zeile(v, "p1")->fundusKnopf()->click();
    fenster.reset();
    state.reset();
    state = starte();
    ASSERT_EQ(state->globalProps.size(), 1);
    EXPECT_EQ(state->globalProps[0].value("name"), "Tisch");
}

TEST_F(RequisitenTest, EineFallengelasseneZeileEndetWoSieFiel) {
    prod().propPlan << requisit("p1", "Eins") << requisit("p2", "Zwei") << requisit("p3", "Drei");
    auto* v = liste();
    ASSERT_TRUE(zeile(v, "p3"));
    const auto fallen = [&](const QString& id, int y) {
        QMimeData daten;
        daten.setData(kRequisitMime, id.toUtf8());
        EXPECT_TRUE(v->ablegen(daten, y));
    };
    // Below the third row: the first becomes number 3.
    fallen("p1", v->liste()->oben(2) + _PropRow::kHoehe - 4);
    QStringList ids;
    for (const PropItem& r : prod().propPlan) ids << r.id;
    EXPECT_EQ(ids, QStringList({"p2", "p3", "p1"}));
    // Into the top half of the first row: the last becomes the first.
    fallen("p1", v->liste()->oben(0) + 4);
    ids.clear();
    for (const PropItem& r : prod().propPlan) ids << r.id;
    EXPECT_EQ(ids, QStringList({"p1", "p2", "p3"}));
    // Something else dragged over the list is refused.
    QMimeData fremd;
    fremd.setText("p1");
    EXPECT_FALSE(v->nimmt(fremd));
    EXPECT_FALSE(v->ablegen(fremd, 10));
}

// Pictures are stored as they are, their kind by the name; a file that does not read as
// a picture is refused and the old photo stays, on the prop and on the cue card alike.
TEST_F(RequisitenTest, FotosWerdenGeprueftUndUnveraendertGespeichert) {
    QTemporaryDir dir;
    prod().propPlan << requisit("p1", "Brief");
    auto* v = liste();
    _PropPhoto* foto = zeile(v, "p1")->foto();
    QImage bild(8, 6, QImage::Format_RGB32);
    bild.fill(QColor(200, 30, 40));
    const auto schreiben = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    // A second picture: each case stores other bytes than the one before, so the wait
    // for a case's photo ends only once its own file was read (not on the last one's).
    QImage anders(8, 6, QImage::Format_RGB32);
    anders.fill(QColor(30, 160, 40));
    const auto kodiert = [&](const char* format, const QImage& quelle) {
        QByteArray b;
        QBuffer puffer(&b);
        puffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(quelle.save(&puffer, format));
        return b;
    };
    struct Fall {
        QString name;
        QByteArray bytes;
        const char* art;  // null: refused
    };
    QList<Fall> faelle{
        {"a.png", kodiert("PNG", bild), "png"},
        {"b.PNG", kodiert("PNG", anders), "png"},
        {"c.gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"), "gif"},
        {"d.jpg", kodiert("JPEG", bild), "jpeg"},
        {"e.bmp", kodiert("BMP", anders), "jpeg"},
        {"f.png", "kein Bild", nullptr},
    };
    // A HEIC from the encoder (scripts/deps --test installs it).
    {
        const QString enc = QStandardPaths::findExecutable("heif-enc");
        ASSERT_FALSE(enc.isEmpty()) << "heif-enc is missing (libheif-examples, scripts/deps --test)";
        // Of a size every encoder takes; a picture smaller than the codec's block is an
        // edge case of the encoder, not of this test.
        QImage gross = bild.scaled(64, 48);
        QByteArray grossPng;
        QBuffer grossPuffer(&grossPng);
        grossPuffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(gross.save(&grossPuffer, "PNG"));
        const QString png = schreiben("quelle.png", grossPng);
        const QString heic = dir.filePath("g.heic");
        QProcess p;
        p.start(enc, {png, "-o", heic});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile f(heic);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The program reads HEIC itself (the photos of a phone), whatever image plugins
        // the toolkit has.
        faelle.append({"g.heic", f.readAll(), "jpeg"});
    }
    QString vorher;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        const QString pfad = schreiben(f.name, f.bytes);
        v->zeile("p1")->foto()->_pick();
        QFileDialog* fd = nullptr;
        ASSERT_TRUE(warteBis([&] { return (fd = finde<QFileDialog>("prop-foto-datei")) && fd->isVisible(); }));
        imDateiDialogWaehlen(fd, pfad);
        static_cast<QDialog*>(fd)->accept();
        // What the window tells meanwhile, should a wait below run out.
        HinweisHost* host = HinweisHost::von(fenster.get());
        const auto gezeigt = [&] { return host->karte() ? host->karte()->text().toStdString() : std::string("(no notice)"); };
        if (f.art) {
            const QString erwartet = QStringLiteral("data:image/") + f.art + ";base64," + QString::fromLatin1(f.bytes.toBase64());
            ASSERT_TRUE(warteBis([&] { return prop("p1").photo == erwartet; }))
                << prop("p1").photo.left(40).toStdString() << " / " << gezeigt();
            ASSERT_TRUE(warteBis([&] { return v->zeile("p1")->foto()->hatBild(); })) << gezeigt();
            vorher = erwartet;
        } else {
            EXPECT_TRUE(warteBis([&] {
                return host->karte() && host->karte()->text().startsWith("Foto laden fehlgeschlagen: ");
            })) << gezeigt();
            EXPECT_EQ(prop("p1").photo, vorher);
        }
        HinweisHost::von(fenster.get())->verbergen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Viewing offers removal.
    foto = v->zeile("p1")->foto();
    foto->_view();
    QWidget* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = finde("prop-foto-dialog")) && d->isVisible(); }));
    QTest::mouseClick(d->findChild<QPushButton*>("foto-entfernen"), Qt::LeftButton);
    EXPECT_EQ(prop("p1").photo, "");
}

TEST_F(RequisitenTest, KachelnLandenNurAufEinemAnderenOrt) {
    prod().propPlan << requisit("p1", "Brief", "Tisch links") << requisit("p2", "Fächer", "Anna") << requisit("p3", "Hut")
                    << requisit("p4", "Stock", "tisch links ");
    prod().propPlan[2].status = "fehlt";
    auto* v = zeigen(new _RequisitenTischeView(*state));
    _TischKasten* links = nullptr;
    ASSERT_TRUE(warteBis([&] { return (links = finde<_TischKasten>("req-tisch-tisch links")) != nullptr; }));
    auto* darsteller = finde<_TischKasten>("req-tisch-darsteller");
    auto* ohne = finde<_TischKasten>("req-tisch-ohne");
    ASSERT_TRUE(darsteller && ohne);
    EXPECT_TRUE(links->findChild<_Platz*>("req-teil-p4"));
    EXPECT_TRUE(ohne->findChild<_Platz*>("req-teil-p3")->fehlt());
    EXPECT_TRUE(ohne->findChild<_Platz*>("req-teil-p3")->umriss().gestrichelt);
    EXPECT_EQ(darsteller->findChild<_Platz*>("req-teil-p2")->zweiteZeile(), "bei Anna");

    const auto fallen = [&](QWidget* ziel, const QString& id) {
        QMimeData daten;
        daten.setData(kRequisitMime, id.toUtf8());
        QDragEnterEvent hinein(QPoint(10, 10), Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &hinein);
        const bool angenommen = hinein.isAccepted();
        if (angenommen) {
            EXPECT_TRUE(static_cast<_TischKasten*>(ziel)->hervorgehoben());
            QDropEvent fall(QPointF(10, 10), Qt::MoveAction, &daten, Qt::LeftButton, {});
            QApplication::sendEvent(ziel, &fall);
        }
        return angenommen;
    };
    // Its own box, the performers' box and the no-place box take nothing.
    EXPECT_FALSE(fallen(links, "p1"));
    EXPECT_FALSE(links->hervorgehoben());
    EXPECT_FALSE(darsteller->acceptDrops());
    EXPECT_FALSE(ohne->acceptDrops());
    // From the performer onto a place: the place as its table writes it.
    EXPECT_TRUE(fallen(links, "p2"));
    EXPECT_EQ(prop("p2").bereitstellung, "Tisch links");
    // The no-place box's menu clears the place and leaves out props without one.
    ASSERT_TRUE(warteBis([&] { return (ohne = finde<_TischKasten>("req-tisch-ohne")) != nullptr; }));
    QStringList werte;
    for (const auto& [text, wert] : ohne->dazuEintraege()) werte << wert;
    EXPECT_EQ(werte, QStringList({"", "p1", "p2", "p4"}));
    ohne->dazuWaehlen("p1");
    EXPECT_EQ(prop("p1").bereitstellung, "");

    // A tap selects and opens the details, a second clears them.
    _Platz* kachel = nullptr;
    ASSERT_TRUE(warteBis([&] { return (kachel = finde<_Platz>("req-teil-p4")) != nullptr; }));
    // Held, the tile shrinks about its centre; let go, it is whole again and selected.
    QTest::mouseMove(kachel, kachel->rect().center());
    const QImage ruhig = kachel->grab().toImage();
    QTest::mousePress(kachel, Qt::LeftButton, {}, kachel->rect().center());
    EXPECT_EQ(kachel->skala(), _Platz::kDruckSkala);
    EXPECT_NE(kachel->grab().toImage(), ruhig);
    QTest::mouseRelease(kachel, Qt::LeftButton, {}, kachel->rect().center());
    EXPECT_EQ(kachel->skala(), 1.0);
    ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->objectName() == "req-angaben-p4"; }));
    QTest::mouseClick(finde<_Platz>("req-teil-p4"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->objectName() == "req-angaben-leer"; }));

    // A running-list row reacts like a tile: held it shrinks, let go it selects.
    _LaufZeile* zeile = nullptr;
    ASSERT_TRUE(warteBis([&] { return (zeile = finde<_LaufZeile>("req-lauf-p1")) != nullptr && zeile->isVisible(); }));
    const QImage zeileRuhig = zeile->grab().toImage();
    QTest::mousePress(zeile, Qt::LeftButton, {}, zeile->rect().center());
    EXPECT_EQ(zeile->skala(), _Platz::kDruckSkala);
    EXPECT_NE(zeile->grab().toImage(), zeileRuhig);
    QTest::mouseRelease(zeile, Qt::LeftButton, {}, zeile->rect().center());
    ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->objectName() == "req-angaben-p1"; }));
}

// The boxes wrap into more rows on a narrower page, and the list's pieces grow with
// them: the side panel stands beside the boxes from 900 on and below the running list
// under that, nothing cut off.
TEST_F(RequisitenTest, TischeUndIhreAngabenNebenOderUnterEinander) {
    for (int i = 0; i < 6; ++i)
        prod().propPlan << requisit(QStringLiteral("p%1").arg(i), QStringLiteral("Ding %1").arg(i), QStringLiteral("Ort %1").arg(i));
    auto* v = zeigen(new _RequisitenTischeView(*state));
    AnsichtMitAngaben* a = v->ansicht();
    QWidget* kaesten = finde("req-kaesten");
    ASSERT_TRUE(warteBis([&] { return v->angaben() && kaesten->isVisible(); }));
    EXPECT_TRUE(a->nebeneinander());
    EXPECT_TRUE(a->angabenSpalte()->isAncestorOf(v->angaben()));
    const int breit = kaesten->height();
    const auto ganz = [](QWidget* w) { return w->height() >= w->heightForWidth(w->width()); };
    EXPECT_TRUE(ganz(kaesten));

    fenster->resize(700, 800);
    ASSERT_TRUE(warteBis([&] { return !a->nebeneinander() && a->liste()->isAncestorOf(v->angaben()); }));
    ASSERT_TRUE(warteBis([&] { return kaesten->height() > breit && ganz(kaesten); }));
    // Scrolled to the end, the panel shows under the running list.
    QScrollBar* leiste = a->liste()->verticalScrollBar();
    leiste->setValue(leiste->maximum());
    ASSERT_TRUE(warteBis([&] { return v->angaben()->isVisible(); }));
    QWidget* lauf = finde("req-laufliste");
    ASSERT_TRUE(lauf);
    EXPECT_GT(v->angaben()->mapTo(fenster.get(), QPoint()).y(), lauf->mapTo(fenster.get(), QPoint()).y());
    // A tap still opens the selected prop's panel there.
    leiste->setValue(0);
    ASSERT_TRUE(warteBis([&] { return finde<_Platz>("req-teil-p5") && finde<_Platz>("req-teil-p5")->isVisible(); }));
    QTest::mouseClick(finde<_Platz>("req-teil-p5"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->objectName() == "req-angaben-p5"; }));
    EXPECT_TRUE(a->liste()->isAncestorOf(v->angaben()));
}

TEST_F(RequisitenTest, FensterOhneNameBleibtOffenUndSagtEs) {
    auto* v = zeigen(new _RequisitenTischeView(*state));
    aktivieren(fenster.get());
    _RequisitFenster* f = _requisitOeffnen(v, *state, "Gasse 2", false);
    ASSERT_TRUE(warteBis([&] { return f->dialog()->isVisible(); }));
    auto* name = f->dialog()->findChild<QLineEdit*>("req-feld-name");
    auto* bereit = f->dialog()->findChild<QLineEdit*>("req-feld-bereit");
    EXPECT_EQ(bereit->text(), "Gasse 2");
    tippen(f->dialog()->findChild<QLineEdit*>("req-feld-wer"), "  Erste Dame ");
    // Enter in another field does not finish; "Fertig" with a blank name keeps everything.
    QTest::keyClick(bereit, Qt::Key_Return);
    EXPECT_TRUE(f->dialog()->isVisible());
    tippen(name, "   ");
    f->_fertig();
    EXPECT_TRUE(f->dialog()->isVisible());
    EXPECT_EQ(f->dialog()->findChild<QLabel*>("req-feld-name-fehlt")->text(), "Name fehlt");
    EXPECT_TRUE(f->dialog()->findChild<QLabel*>("req-feld-name-fehlt")->isVisible());
    EXPECT_TRUE(prod().propPlan.isEmpty());
    EXPECT_EQ(f->dialog()->findChild<QLineEdit*>("req-feld-wer")->text(), "  Erste Dame ");
    tippen(name, " Krone ");
    QPointer<AppDialog> d(f->dialog());
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(prod().propPlan.size(), 1);
    const PropItem& r = prod().propPlan[0];
    EXPECT_EQ(r.name, "Krone");
    EXPECT_EQ(r.bereitstellung, "Gasse 2");
    EXPECT_EQ(r.verantwortlich, "Erste Dame");
    EXPECT_EQ(r.status, "offen");
    EXPECT_EQ(r.cueId, "");
    ASSERT_TRUE(warteBis([&] { return !d || !d->isVisible(); }));
}

TEST_F(RequisitenTest, SeiteFolgtDemAnsichtWertUndHeftetDenTourAnkerNurMitDemDesRahmens) {
    gewerkEingebautAnmelden();
    AnsichtWert eigen("liste");
    QWidget* ohne = gewerkSeite("requisiten")(*state, nullptr, nullptr);
    auto* seite = dynamic_cast<_RequisitenSeite*>(ohne);
    ASSERT_TRUE(seite);
    zeigen(seite);
    EXPECT_TRUE(dynamic_cast<_RequisitenView*>(seite->inhalt()));
    QWidget* anker = tourAnchor("requisitentische")->element();
    EXPECT_FALSE(anker && seite->isAncestorOf(anker));
    seite->ansicht()->setWert("tische");
    EXPECT_TRUE(dynamic_cast<_RequisitenTischeView*>(seite->inhalt()));
    seite->ansicht()->setWert("irgendwas");
    EXPECT_TRUE(dynamic_cast<_RequisitenView*>(seite->inhalt()));

    AnsichtWert rahmen("tische", true);
    auto* mit = new _RequisitenSeite(*state, &rahmen, fenster.get());
    EXPECT_TRUE(dynamic_cast<_RequisitenTischeView*>(mit->inhalt()));
    ASSERT_TRUE(tourAnchor("requisitentische")->element());
    EXPECT_TRUE(mit->isAncestorOf(tourAnchor("requisitentische")->element()));
    EXPECT_EQ(tourAnchor("requisitentische")->element()->objectName(), "listeRequisitenTische");
}

// The same drags with a real pointer under X (the toolkit's own drag and drop, driven by
// xdotool): a tile onto another place's box takes that place; onto its own box or the
// performers' box nothing changes; a props row dragged by its handle below the third row
// becomes the third.
TEST_F(RequisitenTest, KachelnUndZeilenZiehenMitDerMausUnterX) {
    if (!imKind()) {
        imKindAusfuehren();
        return;
    }
    prod().propPlan << requisit("p1", "Brief", "Tisch links") << requisit("p2", "Fächer", "Anna")
                    << requisit("p3", "Hut", "Tisch rechts") << requisit("p4", "Stock", "Tisch links")
                    << requisit("p5", "Schirm", "Bert");
    // Let go near the bottom of the target, inside it.
    const auto ziehen = [](QWidget* von, QWidget* nach) {
        ASSERT_NE(nach, nullptr);
        mitDerMausZiehen(von, nach->mapToGlobal(QPoint(nach->width() / 2, nach->height() - 6)));
    };
    const auto kasten = [&](const QString& name) {
        _TischKasten* k = nullptr;
        warteBis([&] { return (k = finde<_TischKasten>(name)) != nullptr && k->isVisible(); });
        return k;
    };
    const auto kachel = [&](const QString& id) {
        _Platz* k = nullptr;
        warteBis([&] { return (k = finde<_Platz>("req-teil-" + id)) != nullptr && k->isVisible(); });
        return k;
    };

    // The screen of the X server is 1024 × 768: the page fits in it.
    zeigen(new _RequisitenTischeView(*state), 1000, 720);
    aktivieren(fenster.get());
    ASSERT_TRUE(kasten("req-tisch-tisch links") && kasten("req-tisch-darsteller") && kachel("p2"));
    ziehen(kachel("p2"), kasten("req-tisch-tisch links"));
    ASSERT_TRUE(warteBis([&] { return prop("p2").bereitstellung == u"Tisch links"; })) << prop("p2").bereitstellung.toStdString();
    ziehen(kachel("p1"), kasten("req-tisch-tisch links"));
    ASSERT_TRUE(kasten("req-tisch-darsteller"));
    ziehen(kachel("p4"), kasten("req-tisch-darsteller"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(prop("p1").bereitstellung, u"Tisch links");
    EXPECT_EQ(prop("p4").bereitstellung, u"Tisch links");

    fenster.reset();
    auto* v = zeigen(new _RequisitenView(*state), 1000, 720);
    aktivieren(fenster.get());
    ASSERT_TRUE(zeile(v, "p3"));
    QWidget* griff = v->zeile("p1")->findChild<QWidget*>("req-griff-p1");
    ASSERT_NE(griff, nullptr);
    ziehen(griff, v->zeile("p3"));
    ASSERT_TRUE(warteBis([&] {
        QStringList ids;
        for (const PropItem& r : prod().propPlan) ids << r.id;
        return ids == QStringList({"p2", "p3", "p1", "p4", "p5"});
    }));
}

}  // namespace
}  // namespace kulisso::test
