// One application object for all tests of a binary that shows widgets, made before the
// first test runs. Test groups link the target kulisso_test_gemeinsam.

#include "services/medien/media_player.h"
#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kulisso-test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        kulisso::AppTheme::schriftenLaden();
        // No test listens to the sound. Test machines have no sound device, and the
        // players would then try JACK: the JACK 1 library the tests install races when
        // two players in one process open clients at once, and a player's close can then
        // wait for ever.
        kulisso::setTonAusgaben("null");
    }
    void TearDown() override {
        // The workers the tests started stop while the application object stands.
        kulisso::abschliessen();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const umgebung = ::testing::AddGlobalTestEnvironment(new QtUmgebung);

}  // namespace
