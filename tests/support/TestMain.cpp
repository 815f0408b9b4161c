#include "TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication per test process on the offscreen platform; the environment is private.
int main(int argc, char **argv)
{
    TestEnv::setUp();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
