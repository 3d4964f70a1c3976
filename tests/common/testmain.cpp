// Test main: an offscreen QApplication (serial ports, timers and widgets need
// one) and the recording message sink, then every test.
//
// Nothing a test does reaches the user's own folders: the settings the
// program writes (recent files, the last folder) go to a folder of the run's
// own, and each test case saves its devices and presets into a user's folder
// ($XDG_DATA_HOME) of its own, made empty when the case starts.
#include "common/messagerecorder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
class PerCase : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        MessageRecorder::Instance().Reset();
        m_data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    }
    void OnTestEnd(const testing::TestInfo&) override { m_data.reset(); }

    std::unique_ptr<QTemporaryDir> m_data;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + '/' + variable));
    QApplication app(argc, argv);
    platform::SetMessageSink(&MessageRecorder::Instance());
    testing::UnitTest::GetInstance()->listeners().Append(new PerCase);
    return RUN_ALL_TESTS();
}
