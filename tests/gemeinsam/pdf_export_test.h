#pragma once
// A fixture for the department PDF exports against a real application state: a window
// with a notice host, the save dialog replaced by one that records each request and
// answers with `speicherOrt` (none: cancelled), and a folder to save into.

#include "providers/hilfen.h"
#include "utils/dateien/speichern.h"
#include "views/hinweise.h"

#include <QTemporaryDir>
#include <QWidget>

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
        state.reset();
        StateTest::TearDown();
    }
    // The text of the notice shown now; empty without one.
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(wurzel.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    std::vector<SpeicherAnfrage> anfragen;
    std::optional<QString> speicherOrt;
    QTemporaryDir ziel;
};

}  // namespace kulisso::test
