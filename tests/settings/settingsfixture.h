#pragma once
// A project with a small device: a coil group, a word.bit group and two
// 16-bit word groups, and two screens. Names as long as a device file
// allows, and a test case run on screens of its own.
#include "common/ordinarynames.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "settings/globalbuttonrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void FillSettingsDevice(CZR24TextDoc& doc)
{
    ElementGroup m;
    m.name = "M";
    m.coilFlag = 1;
    for (int a = 0; a < 40; ++a)
        m.elements.push_back({"M" + QByteArray::number(a), 0x100 + a, 0});
    ElementGroup w; // word.bit: 3.3 to 4.2
    w.name = "W";
    w.coilFlag = 0;
    for (int i = 0; i < 16; ++i) {
        const int wb = 3 * 16 + 3 + i;
        w.elements.push_back({"W" + QByteArray::number(wb / 16) + "." + QByteArray::number(wb % 16), wb / 16, wb % 16});
    }
    ElementGroup gap;
    gap.name = "G";
    gap.coilFlag = 1;
    gap.elements = {{"G10", 10, 0}, {"G11", 11, 0}, {"G13", 13, 0}};
    ElementGroup d;
    d.name = "D";
    d.width = 16;
    d.elements = {{"D0", 0x20, 0}, {"D1", 0x21, 0}, {"D2", 0x22, 0}};
    ElementGroup e;
    e.name = "E";
    e.width = 16;
    e.elements = {{"E5", 0x35, 0}, {"E6", 0x36, 0}};
    doc.m_addressTable = {m, w, gap, d, e};
    doc.m_strDeviceName = "Test";
    doc.m_screens.front().number = 1;
    ScreenRecord second;
    second.number = 7;
    doc.m_screens.push_back(second);
}

// A group name and an element name as long as a device may give them.
struct LongNames {
    const char* name;
    QString group, element;
    qsizetype elementBytes;
};
inline const QString kName32 = ordinarynames::kLongGroup; // 64 bytes
inline const LongNames kLongNames[] = {
    {"64-byte names", kName32, ordinarynames::kLongElement, 64},
    {"999-byte element name", kName32, ordinarynames::kLongestElement, 999},
};

// A group `group` of 16-bit registers (`width` 16) or of coils (0) with one
// element `element`.
inline ElementGroup NamedGroup(const QString& group, const QString& element, int width = 16)
{
    ElementGroup named;
    named.name = platform::ToGbk(group);
    named.width = width;
    named.coilFlag = width == 0 ? 1 : 0;
    named.elements = {{platform::ToGbk(element), 0x40, 0}};
    return named;
}

// A global button on key `key` that jumps to screen 1.
inline GlobalButton JumpButton(int key)
{
    GlobalButton b = globalbuttons::NewButton(key, 0);
    globalbuttons::SetFunction(b, globalbuttons::kScreenJump);
    b.jumpScreen = 1;
    return b;
}

// Whether this process has the offscreen `screens` (named apart); if not,
// runs the current test case again in a process that has them and expects
// it to pass there.
inline void RunWithScreens(const QJsonArray& screens)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    config.close();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
inline bool OnScreens(const QJsonArray& screens)
{
    QStringList names, wanted;
    for (const QScreen* screen : QGuiApplication::screens())
        names << screen->name();
    for (const QJsonValue& screen : screens)
        wanted << screen[QStringLiteral("name")].toString();
    if (names == wanted)
        return true;
    RunWithScreens(screens);
    return false;
}
// One screen of 800 x 600, the least the program is made for.
inline const QJsonArray kSmallScreen = {QJsonObject{{"name", "800x600"}, {"width", 800}, {"height", 600}}};
