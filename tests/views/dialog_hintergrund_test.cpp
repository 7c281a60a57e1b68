// Every modal dialog leaves the window behind it painted: on an X server without a
// compositing manager (the test's own Xvfb) a window that draws with transparency shows
// black where it is transparent, so the screen is read back while each dialog is open.

#include "ansicht_hilfe.h"

#include "providers/app_state.h"
#include "screens/proben_medien/unter_x.h"
#include "views/dialoge/app_dialog.h"
#include "views/rollen/cast_manager.h"
#include "views/stil/icons.h"
#include "gemeinsam/warten.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

struct DialogFall {
    const char* dialog;
    std::function<QDialog*(QWidget* fenster, AppState& state)> oeffnen;
};

// The screen's pixel at a point of the screen.
QRgb amSchirm(const QPoint& p) {
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
}

bool hell(QRgb farbe) { return qGray(farbe) > 60; }

TEST(DialogHintergrund, FensterDahinterBleibtGemalt) {
    if (!imKind()) {
        imKindAusfuehren();
        return;
    }
    QTemporaryDir dir;
    AppState state(dir.path());
    Production p;
    p.name = QStringLiteral("Zauberflöte");
    state.productions = {p};
    state.currentProd = p.id;

    const QList<DialogFall> faelle{
        {"Besetzung", [](QWidget* f, AppState& s) { return showCastManagerDialog(f, s, {}, {}); }},
        {"Dialograhmen",
         [](QWidget* f, AppState&) -> QDialog* {
             auto* d = new AppDialog(f, QStringLiteral("Titel"), {}, ic::info, std::nullopt,
                                     new QLabel(QStringLiteral("Inhalt")), {new QPushButton(QStringLiteral("OK"))});
             d->open();
             return d;
         }},
        {"Löschfrage",
         [](QWidget* f, AppState&) {
             return showConfirmDeleteDialog(f, ic::delete_outline, QStringLiteral("Wirklich?"), {}, QStringLiteral("Löschen"));
         }},
    };
    for (const DialogFall& fall : faelle) {
        SCOPED_TRACE(fall.dialog);
        // A light window in the middle of the screen.
        QWidget fenster;
        fenster.setAutoFillBackground(true);
        QPalette pal = fenster.palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        fenster.setPalette(pal);
        fenster.setGeometry(60, 60, 900, 640);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        const QRect ort(fenster.mapToGlobal(QPoint(0, 0)), fenster.size());
        ASSERT_TRUE(warteBis([&] { return hell(amSchirm(ort.topLeft() + QPoint(5, 5))); }));

        QPointer<QDialog> d = fall.oeffnen(&fenster, state);
        ASSERT_TRUE(d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        const QRect dort = d->frameGeometry();
        // Beside the dialog (or under its barrier) and in the dialog's own corner, outside
        // its rounded box: the window behind shows, dimmed at most.
        const QList<QPoint> punkte{ort.topLeft() + QPoint(5, 5), ort.bottomRight() - QPoint(5, 5),
                                   dort.topLeft() + QPoint(1, 1), dort.bottomRight() - QPoint(1, 1)};
        for (const QPoint& punkt : punkte) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(punkt.x()).arg(punkt.y()).toStdString());
            EXPECT_TRUE(warteBis([&] { return hell(amSchirm(punkt)); })) << std::hex << amSchirm(punkt);
        }
        delete d.data();
    }
}

}  // namespace
