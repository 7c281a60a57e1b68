#pragma once
// A fixture for the department PDF exports against a real application state: a window
// with a notice host, the save dialog replaced by one that records each request and
// answers with `speicherOrt` (none: cancelled), and a folder to save into.

#include "providers/hilfen.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"

#include "gemeinsam/warten.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kulisso::test {

class PdfExportTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(800, 600);
        new HinweisHost(wurzel.get());
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         return speicherOrt;
                                     },
                                     {}, {}});
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        wurzel.reset();
        // Widgets the window's screens left to a later turn go before the state does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }
    // The text of the notice shown now; empty without one.
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(wurzel.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }

    // Two exports of one screen: cancelled, the first says nothing; asked to write below
    // a plain file, the second says it failed; without a production neither asks at all.
    void abbruchFehlerOhneProduktion(const std::function<void()>& erster, const std::function<void()>& zweiter,
                                     const QString& dateiname) {
        speicherOrt.reset();
        erster();
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(hinweis(), u"");

        // A file stands where the folder should be: the write fails and says so.
        QFile sperre(ziel.filePath("datei"));
        ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        speicherOrt = ziel.filePath("datei/" + dateiname);
        zweiter();
        ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF-Export fehlgeschlagen: "); }))
            << hinweis().toStdString();

        state->productions.clear();
        const size_t vorher = anfragen.size();
        zweiter();
        erster();
        QCoreApplication::processEvents();
        EXPECT_EQ(anfragen.size(), vorher);
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    std::vector<SpeicherAnfrage> anfragen;
    std::optional<QString> speicherOrt;
    QTemporaryDir ziel;
};

}  // namespace kulisso::test
