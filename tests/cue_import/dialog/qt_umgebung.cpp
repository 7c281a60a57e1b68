// One application object for the dialog tests, made before the first test runs.

#include "views/theme.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_cue_import_dialog";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        kulisso::AppTheme::schriftenLaden();
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const umgebung = ::testing::AddGlobalTestEnvironment(new QtUmgebung);

}  // namespace
