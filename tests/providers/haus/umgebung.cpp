// One GUI application object for all tests here: the example production paints its
// photo and prompt book, which needs fonts.

#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class GuiUmgebung : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_haus";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
        kulisso::AppTheme::schriftenLaden();
    }
    void TearDown() override {
        // The workers the tests started stop while the application object stands.
        kulisso::abschliessen();
        delete app_;
        app_ = nullptr;
    }

private:
    QGuiApplication* app_ = nullptr;
};

const auto* const umgebung = ::testing::AddGlobalTestEnvironment(new GuiUmgebung);

}  // namespace
