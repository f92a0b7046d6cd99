#include <gtest/gtest.h>

#include <QCoreApplication>

// The main of the logic libraries' tests: no window system, so that a test linking a widget by
// mistake fails to link rather than passing.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
