#pragma once
// Devices of names as users give them, beside the longest a device file
// allows: the groups a test puts before a device's own groups, so that each
// comes first of its kind (coils, 16-bit words).
//
//   for (const ordinarynames::Device& d : ordinarynames::kDevices) {
//       SCOPED_TRACE(d.name);
//       std::vector<ElementGroup> groups = ordinarynames::Groups(d);
//       doc.m_addressTable.insert(doc.m_addressTable.begin(), groups.begin(), groups.end());
//       const QStringList names = ordinarynames::Names(d); // what may be shown
//       ...
//   }
//
// Plant: a group of 11 characters whose elements have 12 and differ only at
// their end, so that a name cut to its first characters names none of them.
// Typical: nine groups of 5 or 6 characters, as a PLC's manual names them,
// several alike in their first characters. Line: three groups of each kind
// (coils, words) of 17 characters and elements of 17 to 19, alike but for
// their end, tags and Chinese mixed as a plant engineer writes them: more
// characters than a name box's least holds, yet no wider than Plant's names
// in any of the tests' fonts, so that a window has room for them. The long
// names: a group of 64 bytes with elements of 64, and one with an element of
// 999 bytes.
#include "model/addresstable.h"
#include "platform/gbk.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ordinarynames {

// A group of the device: its name, its elements' names, its width (0 coils,
// 16 words).
struct Group {
    QString name;
    QStringList elements;
    int width = 16;
};

struct Device {
    const char* name;
    std::vector<Group> groups; // coils and words first of their kind
    bool ordinary;             // names a window has room to show whole
};

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Names alike but for the end, as Plant's and Line's elements are.
inline QStringList AlikeButTheEnd(const char* stem, std::initializer_list<const char*> ends)
{
    QStringList names;
    for (const char* end : ends)
        names << U(stem) + U(end);
    return names;
}

inline const Device kPlant = {
    "Plant",
    {
        {U("一号冷却水泵站运行信号"), AlikeButTheEnd("一号冷却水泵出口阀门", {"开启", "关闭", "故障"}), 0},
        {U("一号冷却水泵站运行参数"), AlikeButTheEnd("一号冷却水泵出口压力", {"上限", "下限", "设定", "实测"}), 16},
    },
    true};

inline const Device kLine = {
    "Line",
    {
        {U("L2-FILL-A-M1-运行信号"), AlikeButTheEnd("L2-FILL-A-M1-", {"Q0.0正转", "Q0.1反转", "I0.2过载"}), 0},
        {U("L2-CAP-B-YV3-气缸动作"), AlikeButTheEnd("L2-CAP-B-YV3-", {"SQ1伸出", "SQ2缩回"}), 0},
        {U("L2-LBL-C-PE3-4-光电"), AlikeButTheEnd("L2-LBL-C-", {"PE3-I1.3缺标", "PE4-I1.4堵标"}), 0},
        {U("L2-FILL-A-VFD1-参数"), AlikeButTheEnd("L2-FILL-A-VFD1-", {"频率设定", "频率实际", "电流实际"}), 16},
        {U("L2-FILL-B-FV12-计量"), AlikeButTheEnd("L2-FILL-B-", {"FV1-定量设定", "FV2-定量设定"}), 16},
        {U("L2-LBL-C-SV1-伺服参数"), AlikeButTheEnd("L2-LBL-C-SV1-", {"速度设定", "位置偏差"}), 16},
    },
    true};

inline const Device kTypical = {"Typical",
                                {
                                    {U("输入继电器"), {"X0", "X1", "X2", "X3"}, 0},
                                    {U("输出继电器"), {"Y0", "Y1", "Y2", "Y3"}, 0},
                                    {U("辅助继电器"), {"M0", "M1", "M2"}, 0},
                                    {U("状态继电器"), {"S0", "S1", "S2"}, 0},
                                    {U("定时器触点"), {"T0", "T1", "T2"}, 0},
                                    {U("定时器当前值"), {"TV0", "TV1", "TV2"}, 16},
                                    {U("计数器触点"), {"C0", "C1", "C2"}, 0},
                                    {U("计数器当前值"), {"CV0", "CV1", "CV2"}, 16},
                                    {U("数据寄存器"), {"D0", "D1", "D2", "D3"}, 16},
                                },
                                true};

// The long names (settingsfixture.h's kLongNames too): a coil group and a
// word group of 64 bytes, the words with a second element so that a window
// can name the next one.
inline const QString kLongGroup = QString(32, QChar(0x4FDD));                          // 64 bytes
inline const QString kLongElement = QString(32, QChar(0x5BC4));                        // 64 bytes
inline const QString kLongestElement = QString(499, QChar(0x5BC4)) + QLatin1Char('x'); // 999 bytes
inline Device LongDevice(const char* name, const QString& element)
{
    return {name,
            {{kLongGroup.chopped(1) + QChar(0x7EBF), {element}, 0},
             {kLongGroup, {element, element.chopped(1) + QLatin1Char('y')}, 16}},
            false};
}
inline const Device kLong64 = LongDevice("64-byte names", kLongElement);
inline const Device kLong999 = LongDevice("999-byte element name", kLongestElement);

// Every device of names a test runs its windows with.
inline const Device kDevices[] = {kPlant, kTypical, kLine, kLong64, kLong999};
// Only the ordinary ones, whose names read whole where a window fits.
inline const Device kOrdinaryDevices[] = {kPlant, kTypical, kLine};

// The device's groups, as the model holds them; the elements of each at
// addresses from 0x40.
inline std::vector<ElementGroup> Groups(const Device& device)
{
    std::vector<ElementGroup> groups;
    for (const Group& g : device.groups) {
        ElementGroup named;
        named.name = platform::ToGbk(g.name);
        named.width = g.width;
        named.coilFlag = g.width == 0 ? 1 : 0;
        int address = 0x40;
        for (const QString& element : g.elements)
            named.elements.push_back({platform::ToGbk(element), address++, 0});
        groups.push_back(std::move(named));
    }
    return groups;
}

// Every group and element name of the device.
inline QStringList Names(const Device& device)
{
    QStringList names;
    for (const Group& g : device.groups)
        names << g.name << g.elements;
    return names;
}

// The device's groups before those of `table`.
inline void PutFirst(AddressTable& table, const Device& device)
{
    const std::vector<ElementGroup> groups = Groups(device);
    table.insert(table.begin(), groups.begin(), groups.end());
}

} // namespace ordinarynames
