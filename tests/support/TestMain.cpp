#include "files/RegularFilesOnly.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every widget test runs the real window on Qt's offscreen platform. With
// TAVELO_TEST_UNRESTRICTED=1, batches rename without a thread restricted to regular files, as
// on a system without Landlock: ctest runs the batch programs both ways.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("TAVELO_TEST_UNRESTRICTED") == "1")
        RegularFilesOnly::setEnabled(false);
    // The records of unfinished moves go to a state folder of the tests', never the user's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
