// The window with the real core runs on Qt's offscreen platform (from the test environment):
// one QApplication lives for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The monitor hides into the notification area and ends only through its menu.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
