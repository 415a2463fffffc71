// GoogleTest entry point with a Qt application object, so Qt plugins (the
// SQLite driver, the offscreen platform) resolve as in the programs.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
