// The contacts strip under the department header: collapsed at first, rows edited in
// place and deleted from their painted button, contacts taken over from the house,
// tokens coloured the same in every run.

#include "gewerk_hilfe.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/gewerk/gewerk_kontakte.h"
#include "views/gewerk/zelle.h"
#include "views/stil/glyph_token.h"
#include "views/knoepfe/knoepfe.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class GewerkKontakte : public kulisso::test::GewerkTest {
protected:
    _ContactsStrip* streifen() const { return screen->findChild<_ContactsStrip*>(); }
    QWidget* kopf() const { return streifen()->findChild<QWidget*>("kontakte-kopf"); }
    QWidget* hausKnopf() const { return streifen()->findChild<QWidget*>("kontakt-aus-haus"); }
    QList<Contact> kontakte(const QString& g = "requisiten") const {
        return AppStateScheduleOps::contactsForGewerk(*state, g);
    }
    _Cell* zelle(const QString& feld, const QString& id) const {
        return streifen()->findChild<_Cell*>("kontakt-" + feld + "-" + id);
    }
    static Contact kontakt(const QString& gewerk, const QString& rolle, const QString& name) {
        Contact c;
        c.gewerk = gewerk;
        c.role = rolle;
        c.name = name;
        return c;
    }
};

}  // namespace

TEST_F(GewerkKontakte, ZuErstGeschlossenDannZeilenBearbeitenUndLoeschen) {
    oeffnen("requisiten");
    ASSERT_NE(streifen(), nullptr);
    EXPECT_FALSE(streifen()->offen());
    QTest::mouseClick(kopf(), Qt::LeftButton);
    ASSERT_TRUE(streifen()->offen());
    auto* leer = streifen()->findChild<QLabel*>("kontakte-leer");
    ASSERT_TRUE(warteBis([&] { return leer->isVisible(); }));
    EXPECT_TRUE(leer->text().startsWith("Noch keine Kontakte"));
    EXPECT_FALSE(hausKnopf()->isVisible());  // the house has no contacts

    QTest::mouseClick(streifen()->findChild<QWidget*>("kontakt-hinzufuegen"), Qt::LeftButton);
    ASSERT_EQ(kontakte().size(), 1);
    const QString id = kontakte()[0].id;
    ASSERT_TRUE(warteBis([&] { return zelle("phone", id) != nullptr; }));
    EXPECT_FALSE(leer->isVisible());
    for (const char* f : {"role", "name", "phone", "note"}) EXPECT_EQ(zelle(f, id)->text(), u"") << f;
    auto* token = streifen()->findChild<KontaktZeile*>("kontakt-" + id);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->glyphe(), u"?");
    EXPECT_EQ(token->tokenFarbe(), kontaktFarbe(id));

    // Every keystroke is stored; the glyph follows the name, else the role.
    zelle("phone", id)->zeile()->setFocus();
    QTest::keyClicks(zelle("phone", id)->zeile(), "0171");
    EXPECT_EQ(kontakte()[0].phone, u"0171");
    QTest::keyClicks(zelle("role", id)->zeile(), "leitung");
    ASSERT_TRUE(warteBis([&] { return token->glyphe() == u"L"; }));
    QTest::keyClicks(zelle("name", id)->zeile(), "  anna");
    ASSERT_TRUE(warteBis([&] { return token->glyphe() == u"A"; }));
    // The row paints its token as the token widget paints itself.
    GlyphToken vorbild(token->glyphe(), std::nullopt, token->tokenFarbe(), false, 30);
    EXPECT_EQ(token->grab(token->tokenRechteck()).toImage().convertToFormat(QImage::Format_RGB32),
              vorbild.grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(kontakte()[0].name, u"  anna");

    // Two contacts sharing an id: an edit changes the first, a deletion takes both.
    Production* p = state->currentProduction();
    Contact zwilling = kontakte()[0];
    zwilling.name = "Zwilling";
    p->contacts.append(zwilling);
    state->notifyListeners();
    AppStateScheduleOps::updateContact(*state, id, {.note = "erste"});
    EXPECT_EQ(kontakte()[0].note, u"erste");
    EXPECT_EQ(kontakte()[1].note, u"");
    auto* zeile = streifen()->findChild<KontaktZeile*>("kontakt-" + id);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->loeschTipp(), u"Kontakt löschen");
    QTest::mouseClick(zeile, Qt::LeftButton, {}, zeile->loeschRechteck().center());
    EXPECT_TRUE(kontakte().isEmpty());
    ASSERT_TRUE(warteBis([&] { return leer->isVisible(); }));
}

// The row paints its delete button and behaves as a `DeleteButton` would: the same
// pixels at rest and under the pointer, the pointing hand, the tooltip, a deletion only
// for a press and a release over it, and a button of its own for assistive tools.
TEST_F(GewerkKontakte, LoeschKnopfWieDeleteButton) {
    oeffnen("requisiten");
    QTest::mouseClick(kopf(), Qt::LeftButton);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(streifen()->findChild<QWidget*>("kontakt-hinzufuegen"), Qt::LeftButton);
    ASSERT_EQ(kontakte().size(), 2);
    const QString id = kontakte()[0].id;
    KontaktZeile* zeile = nullptr;
    ASSERT_TRUE(warteBis([&] { return (zeile = streifen()->findChild<KontaktZeile*>("kontakt-" + id)) && zeile->isVisible(); }));
    const QRect knopf = zeile->loeschRechteck();
    ASSERT_EQ(knopf.size(), QSize(24, 24));
    EXPECT_EQ(knopf.right(), zeile->width() - 1) << "last in the row";

    DeleteButton vorbild([] {}, QStringLiteral("Kontakt löschen"), 16);
    vorbild.resize(vorbild.sizeHint());
    const auto bildVon = [](QWidget* w, const QRect& r) { return w->grab(r).toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(bildVon(zeile, knopf), bildVon(&vorbild, vorbild.rect())) << "at rest";

    QTest::mouseMove(zeile, knopf.center());
    ASSERT_TRUE(warteBis([&] { return zeile->loeschHover(); }));
    EXPECT_EQ(zeile->cursor().shape(), Qt::PointingHandCursor);
    QEnterEvent hinein(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&vorbild, &hinein);
    EXPECT_EQ(bildVon(zeile, knopf), bildVon(&vorbild, vorbild.rect())) << "under the pointer";
    QHelpEvent tipp(QEvent::ToolTip, knopf.center(), zeile->mapToGlobal(knopf.center()));
    QCoreApplication::sendEvent(zeile, &tipp);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Kontakt löschen");
    QTest::mouseMove(zeile, QPoint(knopf.left() - 4, knopf.center().y()));
    ASSERT_TRUE(warteBis([&] { return !zeile->loeschHover(); }));
    EXPECT_NE(zeile->cursor().shape(), Qt::PointingHandCursor);

    // Pressed over it and released beside it, or pressed beside it: nothing is deleted.
    QTest::mousePress(zeile, Qt::LeftButton, {}, knopf.center());
    QTest::mouseRelease(zeile, Qt::LeftButton, {}, knopf.topLeft() - QPoint(3, 0));
    QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(knopf.left() - 3, knopf.center().y()));
    EXPECT_EQ(kontakte().size(), 2);

    // For assistive tools: a button named by its tooltip, where it is painted, whose
    // press deletes the contact.
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(zeile);
    ASSERT_NE(zugang, nullptr);
    QAccessibleInterface* knopfZugang = zugang->child(zugang->childCount() - 1);
    ASSERT_NE(knopfZugang, nullptr);
    EXPECT_EQ(knopfZugang->role(), QAccessible::PushButton);
    EXPECT_EQ(knopfZugang->text(QAccessible::Name), u"Kontakt löschen");
    EXPECT_EQ(knopfZugang->rect(), QRect(zeile->mapToGlobal(knopf.topLeft()), knopf.size()));
    EXPECT_EQ(knopfZugang->parent(), zugang);
    EXPECT_EQ(zugang->indexOfChild(knopfZugang), zugang->childCount() - 1);
    ASSERT_NE(knopfZugang->actionInterface(), nullptr);
    knopfZugang->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(kontakte().size(), 1);
    EXPECT_NE(kontakte()[0].id, id);
}

TEST_F(GewerkKontakte, HausKontakteJeGewerk) {
    state->houseProfile.contacts = {kontakt("", "Inspizienz", "Kim"), kontakt("audio", "Tonmeister", "Ole"),
                                    kontakt("", "  ", " "), kontakt("requisiten", "", "Rosa")};
    const QList<Contact> haus = state->houseProfile.contacts;
    auto namen = [](const QList<Contact>& l) {
        QStringList r;
        for (const Contact& c : l) r << c.name;
        return r;
    };
    EXPECT_EQ(namen(hausKandidaten(haus, "requisiten", {})), (QStringList{"Kim", "Rosa"}));
    EXPECT_EQ(namen(hausKandidaten(haus, "audio", {})), (QStringList{"Kim", "Ole"}));
    // Already there with the same trimmed name and role: not offered again.
    EXPECT_EQ(namen(hausKandidaten(haus, "audio", {kontakt("audio", " Inspizienz ", "Kim ")})), QStringList{"Ole"});
    EXPECT_EQ(namen(hausKandidaten(haus, "audio", {kontakt("audio", "Inspizienz", "kim")})), (QStringList{"Kim", "Ole"}));

    oeffnen("requisiten");
    streifen()->umschalten();
    ASSERT_TRUE(warteBis([&] { return hausKnopf()->isVisible(); }));
    QTest::mouseClick(hausKnopf(), Qt::LeftButton);
    QMenu* menue = nullptr;
    ASSERT_TRUE(warteBis([&] { return (menue = streifen()->findChild<QMenu*>("kontakt-haus-menue")) != nullptr; }));
    ASSERT_EQ(menue->actions().size(), 2);
    EXPECT_EQ(menue->actions()[0]->text(), QString::fromUtf8("Inspizienz · Kim"));
    menue->actions()[1]->trigger();
    menue->close();
    ASSERT_EQ(kontakte().size(), 1);
    EXPECT_EQ(kontakte()[0].name, u"Rosa");
    EXPECT_EQ(kontakte()[0].gewerk, u"requisiten");
    EXPECT_NE(kontakte()[0].id, state->houseProfile.contacts[3].id);
    AppStateScheduleOps::importHouseContact(*state, state->houseProfile.contacts[0], "requisiten");
    ASSERT_TRUE(warteBis([&] { return !hausKnopf()->isVisible(); }));  // nothing left to offer
}

TEST(GewerkKontakteFarbe, GleichInJedemLauf) {
    // Fixed values: a hash seeded per run would change them between runs.
    EXPECT_EQ(kontaktFarbe("a").rgba(), 0xFF7F77DDu);
    EXPECT_EQ(kontaktFarbe("3f1c9d2e-0000-4000-8000-000000000001").rgba(), kontaktFarbe("3f1c9d2e-0000-4000-8000-000000000001").rgba());
    QSet<QRgb> farben;
    for (int i = 0; i < 200; ++i) farben.insert(kontaktFarbe(QString::number(i)).rgba());
    EXPECT_EQ(farben.size(), 12);
    Contact c;
    EXPECT_EQ(kontaktGlyphe(c), u"?");
    c.role = " chor";
    EXPECT_EQ(kontaktGlyphe(c), u"C");
    c.name = " ümit";
    EXPECT_EQ(kontaktGlyphe(c), QString::fromUtf8("Ü"));
}
