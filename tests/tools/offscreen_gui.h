// Starts one QGuiApplication on the offscreen platform for a GoogleTest program, as the
// installation step does: the scheme pictures need Qt's fonts but no display.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace cardan::fixtures {

class OffscreenGui : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "cardan-test";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

  private:
    QGuiApplication* app_ = nullptr;
};

// Registered before main runs the tests.
inline ::testing::Environment* const kOffscreenGui =
    ::testing::AddGlobalTestEnvironment(new OffscreenGui);

} // namespace cardan::fixtures
