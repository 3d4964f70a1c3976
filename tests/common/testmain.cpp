// Test main: an offscreen QApplication (serial ports, timers and widgets need
// one) and the recording message sink, then every test.
#include "common/messagerecorder.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
class ResetMessages : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { MessageRecorder::Instance().Reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Settings the program writes (recent files, the last folder) go to Qt's
    // test locations, never into the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    platform::SetMessageSink(&MessageRecorder::Instance());
    testing::UnitTest::GetInstance()->listeners().Append(new ResetMessages);
    return RUN_ALL_TESTS();
}
