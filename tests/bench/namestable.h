#pragma once
// The devices of the names benchmark: address tables of a plant's names, of
// the kinds below (Kind), and the project over one of them: a screen
// holding one element of each kind that shows names, global buttons, alarms,
// a register copy and the screen switch register, all bound to the table's
// three big groups. A second device of the same size has other names of the
// same kind: the device changed to.
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>

namespace namestable {

// The shape of a table: three big groups (a coil group, a 16-bit and a
// 32-bit word group) of `big` elements each, then groups of `each` elements
// (their widths cycling coil, 16, 32) up to `total` names.
struct Shape {
    int total, big, each;
};

// The table of `names` names: 65,535 as three groups of 13,107 and the rest
// in groups of 100; 10,000 as three of 2,000 and the rest of 100; 100 as
// three of 20 and the rest of 10.
inline Shape ShapeOf(int names)
{
    if (names >= 65535)
        return {names, 13107, 100};
    if (names >= 10000)
        return {names, names / 5, 100};
    return {names, names / 5, 10};
}

// The kinds of names:
// - ordinary: tags and Chinese as a plant engineer writes them, 15 to 19
//   characters, alike but for a few characters;
// - points: an instrument tag, its number and Chinese words, as plants name
//   their points ("PT00012-3号冷却水泵出口压力"), 15 to 19 characters;
// - chinese: all Chinese, 19 or 20 characters;
// - orderings: each an ordering of the same 15 characters, tags, '-' and
//   Chinese, among them pairs that fonts kern or widen ("AV", "-J", "-Q");
// - kerning: Latin tags whose letters kern ("AV-TOWER-07.WATT");
// - tens: each an ordering of the same ten Chinese and ten Latin characters;
// - lastchar: one name but for its last character;
// - halfspare: every other element "备用", the rest points;
// - allspare: every element "备用" (the groups named as points').
enum class Kind { kOrdinary, kPoints, kChinese, kOrderings, kKerning, kTens, kLastChar, kHalfSpare, kAllSpare };

inline const struct {
    Kind kind;
    const char* name;
} kKinds[] = {{Kind::kOrdinary, "ordinary"},   {Kind::kPoints, "points"},     {Kind::kChinese, "chinese"},
              {Kind::kOrderings, "orderings"}, {Kind::kKerning, "kerning"},   {Kind::kTens, "tens"},
              {Kind::kLastChar, "lastchar"},   {Kind::kHalfSpare, "halfspare"}, {Kind::kAllSpare, "allspare"}};

inline const char* KindName(Kind kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "";
}

// The kind named `name`; false where none is.
inline bool KindNamed(const char* name, Kind& kind)
{
    for (const auto& k : kKinds)
        if (std::strcmp(k.name, name) == 0) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Each device's stations: the second device's names differ in them.
inline const char* const kStations[2][5] = {{"FILL", "CAPS", "LABL", "PACK", "MIXR"},
                                            {"RINS", "BLOW", "CODE", "WRAP", "PALT"}};
inline const char* const kDevices[] = {"VFD", "M", "YV", "PE", "SV", "FV"};

// Chinese words of 2, 3 and 4 characters.
inline const char* const kElementWords[3][8] = {
    {"启动", "停止", "故障", "复位", "正转", "反转", "上限", "下限"},
    {"急停钮", "计数值", "设定值", "实际值", "报警位", "运行中", "温度值", "压力值"},
    {"频率设定", "频率实际", "电流实际", "速度设定", "位置偏差", "定量设定", "出口压力", "运行信号"},
};
inline const char* const kGroupWords[3][4] = {
    {"参数", "信号", "状态", "报警"},
    {"参数组", "信号组", "状态字", "报警区"},
    {"运行参数", "状态信号", "报警信号", "设定参数"},
};

// The Chinese tags: each device's plant, the stations and the devices.
inline const char* const kPlants[2] = {"一厂", "二厂"};
inline const char* const kChineseStations[5] = {"灌装", "旋盖", "贴标", "包装", "配料"};
inline const char* const kChineseDevices[6] = {"变频器", "电动机", "电磁阀", "光电管", "伺服器", "流量阀"};

// The 15 characters every name of the orderings is an ordering of, and the
// 20 of the tens: ten Latin letters that kern in pairs, ten Chinese.
inline const char16_t kOrdered[] = u"AVJ-QOTo灌装阀频率设定";
inline const char16_t kTens[] = u"AVToWaTyLT冷却水泵出口压力号阀";

// The points' instrument tags (2 or 3 letters) and their suffixes, their
// equipment (3 or 4 characters) and measures (2, 3 and 4 characters).
inline const char* const kInstruments[22] = {"PT", "PIT", "PDT", "TT",  "TE",  "FT",  "FIT", "LT",
                                             "LIT", "AT", "PV",  "FV",  "TV",  "LV",  "XV",  "HV",
                                             "PSH", "TSH", "LSH", "ZSO", "AY", "TY"};
inline const char* const kSuffixes[6] = {"", "A", "B", "V", "Y", "W"};
inline const char* const kEquipment[12] = {"循环泵", "引风机", "给水泵", "除氧器", "空压机",   "冷却塔",
                                           "送风机", "磨煤机", "汽轮机", "冷却水泵", "凝结水泵", "一次风机"};
inline const char* const kMeasures[3][8] = {
    {"流量", "液位", "电流", "阀位", "温度", "压力", "开度", "转速"},
    {"反馈值", "设定值", "累计量", "报警值", "高限值", "低限值", "运行态", "故障态"},
    {"出口压力", "进口温度", "轴承温度", "运行信号", "出口流量", "入口压力", "电机电流", "阀门开度"},
};

// The kerning tags' parts, of pairs that DejaVu Sans or Liberation Sans
// kern: "AV", "To", "Ty", "LT", "P.", "Wa", "Yo", ...
inline const char* const kKernTags[10] = {"AV", "LT", "PT", "TY", "WA", "VA", "YV", "FT", "LV", "TV"};
inline const char* const kKernWords[10] = {"TOWER", "WATT", "AVG", "Yy", "Tower", "Valve", "Wave", "Yaw", "PAY", "LATVA"};
inline const char* const kKernEnds[10] = {"WATT", "Yy", "To", "P.", "Wa", "Ty", "AVG", "Te", "VA", "Yo"};

// The names of the lastchar kind, but for their last character: one for
// each device's groups and one for its elements.
inline const char* const kLastCharGroups[2] = {"三号机组冷却水泵信号组", "四号机组循环水泵信号组"};
inline const char* const kLastCharElements[2] = {"PT00012-3号冷却水泵出口压", "FT00458-2号循环水泵进口流"};
// The last characters: the 20,902 of CJK's first block, all in GBK.
constexpr char16_t kFirstHan = 0x4E00;
constexpr int kHans = 20902;

// `tags` followed by a word of `words` whose length brings the name to 15
// to 19 characters; `pick` varies the word and its length.
inline QString Named(const QString& tags, const char* const (&words)[3][8], int pick)
{
    const int least = std::max(2, 15 - int(tags.size())), most = std::min(4, 19 - int(tags.size()));
    const int chars = least + pick % (most - least + 1);
    return tags + QString::fromUtf8(words[chars - 2][(pick / 3 + pick) % 8]);
}

// The line, station and device tags of group `g`: a different triple for
// each of the first 270 groups.
inline QString GroupTags(int g, int device)
{
    return QStringLiteral("L%1-%2-%3")
        .arg(g % 9 + 1)
        .arg(QLatin1String(kStations[device][(g / 9) % 5]))
        .arg(QLatin1String(kDevices[(g / 45) % 6]));
}

// `n` in `digits` Chinese digits, e.g. "零四二".
inline QString ChineseDigits(int n, int digits)
{
    static const QString kDigits = QString::fromUtf8("零一二三四五六七八九");
    QString out(digits, kDigits[0]);
    for (int d = digits - 1; d >= 0 && n > 0; --d, n /= 10)
        out[d] = kDigits[n % 10];
    return out;
}

// The Chinese tags of group `g`, e.g. "一厂三号线灌装变频器": a different
// triple of line, station and device for each of the first 270 groups.
inline QString ChineseTags(int g, int device)
{
    return QString::fromUtf8(kPlants[device]) + ChineseDigits(g % 9 + 1, 1) + QString::fromUtf8("号线") +
           QString::fromUtf8(kChineseStations[(g / 9) % 5]) + QString::fromUtf8(kChineseDevices[(g / 45) % 6]);
}

// `name` brought to `chars` characters with "号位点" after it.
inline QString Padded(QString name, int chars)
{
    static const QString kFill = QString::fromUtf8("号位点");
    return name + kFill.left(std::max(0, chars - int(name.size())));
}

// Ordering number `n` of the characters `chars` (at most 20): n taken
// through a map that is one to one below their count's factorial, then
// read as the digits of an ordering.
inline QString Ordering(const char16_t* chars, long long n)
{
    QString left = QString::fromUtf16(chars), out;
    long long orders = 1;
    for (int k = 2; k <= left.size(); ++k)
        orders *= k;
    long long rest = (n * 1000003 + 12345) % orders; // 1000003: a prime above 20
    for (int base = int(left.size()); base > 0; --base) {
        const int at = int(rest % base);
        rest /= base;
        out += left[at];
        left.remove(at, 1);
    }
    return out;
}

// The point name of element `i` of group `g` of `device`, e.g.
// "PT00012-3号冷却水泵出口压力", "TY00347W-2号磨煤机电流".
inline QString Point(int g, int i, int device)
{
    const QString tags = QString::fromLatin1(kInstruments[(i + g) % 22]) +
                         QStringLiteral("%1").arg(i + device * 20000, 5, 10, QLatin1Char('0')) +
                         QLatin1String(kSuffixes[(i / 7 + g) % 6]) + QLatin1Char('-') +
                         QString::number((i / 10 + g) % 9 + 1) + QString::fromUtf8("号") +
                         QString::fromUtf8(kEquipment[(i / 3 + g) % 12]);
    return Named(tags, kMeasures, i * 7 + g * 3);
}

// The names of one device's table: `device` 0 is the project's, 1 the
// device changed to.
struct Names {
    Kind kind = Kind::kOrdinary;
    int device = 0;

    // The name of group `g`, e.g. "L2-FILL-VFD1-运行参数".
    QByteArray Group(int g) const
    {
        switch (kind) {
        case Kind::kChinese:
            return platform::ToGbk(
                Padded(ChineseTags(g, device) + QString::fromUtf8(kGroupWords[g % 3][g % 4]) + ChineseDigits(g, 5),
                       19 + g % 2));
        case Kind::kOrderings:
            return platform::ToGbk(Ordering(kOrdered, (1LL << 24) + device * (1LL << 12) + g));
        case Kind::kTens:
            return platform::ToGbk(Ordering(kTens, (1LL << 24) + device * (1LL << 12) + g));
        case Kind::kKerning:
            return platform::ToGbk(QStringLiteral("%1-%2-%3")
                                       .arg(QLatin1String(kKernTags[g % 10]))
                                       .arg(QLatin1String(kKernWords[(g / 10 + device * 5) % 10]))
                                       .arg(g));
        case Kind::kLastChar:
            return platform::ToGbk(QString::fromUtf8(kLastCharGroups[device]) + QChar(char16_t(kFirstHan + g)));
        case Kind::kPoints:
        case Kind::kHalfSpare:
        case Kind::kAllSpare:
            return platform::ToGbk(QString::fromUtf8(kPlants[device]) + QString::number(g % 9 + 1) +
                                   QString::fromUtf8("号机组") + QString::fromUtf8(kEquipment[(g / 9) % 12]) +
                                   QString::fromUtf8(kGroupWords[g % 3][g % 4]) + QString::number(g));
        case Kind::kOrdinary:
            break;
        }
        const QString tags = GroupTags(g, device) + QString::number(g) + QLatin1Char('-');
        const int least = std::max(2, 15 - int(tags.size())), most = std::min(4, 19 - int(tags.size()));
        const int chars = least + g % (most - least + 1);
        return platform::ToGbk(tags + QString::fromUtf8(kGroupWords[chars - 2][g % 4]));
    }

    // The name of element `i` of group `g`, e.g. "L2-FILL-A-VFD1-频率设定".
    QByteArray Element(int g, int i) const
    {
        switch (kind) {
        case Kind::kChinese: {
            const int pick = i * 7 + g * 3;
            return platform::ToGbk(Padded(ChineseTags(g, device) +
                                              QString::fromUtf8(kElementWords[pick % 3][(pick / 3 + pick) % 8]) +
                                              ChineseDigits(i, 5),
                                          19 + (i + g) % 2));
        }
        case Kind::kOrderings:
            return platform::ToGbk(Ordering(kOrdered, device * (1LL << 23) + g * (1LL << 14) + i));
        case Kind::kTens:
            return platform::ToGbk(Ordering(kTens, device * (1LL << 23) + g * (1LL << 14) + i));
        case Kind::kKerning: // distinct for each i below 20,000
            return platform::ToGbk(QStringLiteral("%1-%2-%3.%4")
                                       .arg(QLatin1String(kKernTags[i % 10]))
                                       .arg(QLatin1String(kKernWords[(i / 10 + device * 5) % 10]))
                                       .arg(i / 100 % 100, 2, 10, QLatin1Char('0'))
                                       .arg(QLatin1String(kKernEnds[(i / 10000 * 5 + g) % 10])));
        case Kind::kLastChar:
            return platform::ToGbk(QString::fromUtf8(kLastCharElements[device]) +
                                   QChar(char16_t(kFirstHan + (g * 4099 + i) % kHans)));
        case Kind::kHalfSpare:
            if (i % 2)
                return platform::ToGbk(QStringLiteral("备用"));
            return platform::ToGbk(Point(g, i, device));
        case Kind::kAllSpare:
            return platform::ToGbk(QStringLiteral("备用"));
        case Kind::kPoints:
            return platform::ToGbk(Point(g, i, device));
        case Kind::kOrdinary:
            break;
        }
        const QString line = GroupTags(g, device);
        const int dash = int(line.lastIndexOf(QLatin1Char('-')));
        const QString tags = line.left(dash + 1) + QChar(QLatin1Char('A' + (i / 1000) % 26)) + QLatin1Char('-') +
                             line.mid(dash + 1) + QString::number(i % 1000) + QLatin1Char('-');
        return platform::ToGbk(Named(tags, kElementWords, i * 7 + g * 3));
    }
};

// Group `g` of `size` elements of `names`, `width` 0 (coils), 16 or 32.
inline ElementGroup Group(const Names& names, int g, int size, int width)
{
    ElementGroup group;
    group.name = names.Group(g);
    group.width = width;
    group.coilFlag = width == 0 ? 1 : 0;
    group.interval = width == 32 ? 2 : 0;
    group.elements.reserve(size_t(size));
    for (int i = 0; i < size; ++i)
        group.elements.push_back({names.Element(g, i), width == 32 ? 2 * i : i, 0});
    return group;
}

inline AddressTable Table(const Shape& shape, const Names& names)
{
    AddressTable table;
    const int widths[] = {0, 16, 32};
    for (int g = 0; g < 3; ++g)
        table.push_back(Group(names, g, shape.big, widths[g]));
    int left = shape.total - 3 * shape.big;
    for (int g = 3; left > 0; ++g) {
        const int size = std::min(left, shape.each);
        table.push_back(Group(names, g, size, widths[(g - 3) % 3]));
        left -= size;
    }
    return table;
}

// The big groups, by their place in the table.
enum BigGroup { kBits = 0, kWords = 1, kLongs = 2 };

// The elements of the screen, bound to the big groups' first ten elements.
inline ElementList ScreenElements(const Names& names)
{
    ElementList list;
    auto lamp = std::make_shared<CIndicatorLampElement>();
    lamp->SetPos(0, 0);
    lamp->SetSize(16, 16);
    lamp->m_strGroup = names.Group(kBits);
    lamp->m_strElement = names.Element(kBits, 2);
    list.push_back({kIndicatorLamp, lamp});

    auto key = std::make_shared<CFunctionKeyElement>();
    key->SetPos(20, 0);
    key->SetSize(16, 16);
    key->SetFunction(CFunctionKeyElement::kSetRegister);
    key->SetKey(7);
    key->m_strGroup = names.Group(kWords);
    key->m_strElement = names.Element(kWords, 3);
    key->m_nDataWidth = 16;
    key->m_nParameter = 100;
    list.push_back({kFunctionKey, key});

    auto reg = std::make_shared<CRegisterElement>();
    reg->SetPos(40, 0);
    reg->SetSize(40, 16);
    reg->m_strGroup = names.Group(kWords);
    reg->m_strElement = names.Element(kWords, 5);
    reg->SetDigits(4);
    reg->SetSettable(true);
    list.push_back({kRegister, reg});

    auto dynamic = std::make_shared<CTextElement>(true);
    dynamic->SetPos(84, 0);
    dynamic->SetSize(32, 16);
    dynamic->m_nDataWidth = 0;
    dynamic->m_strGroup = names.Group(kBits);
    dynamic->m_strElement = names.Element(kBits, 4);
    dynamic->AddEntry(platform::ToGbk(QStringLiteral("停止")), "0");
    dynamic->AddEntry(platform::ToGbk(QStringLiteral("运行")), "1");
    list.push_back({kText, dynamic});

    auto bar = std::make_shared<CChartElement>(false);
    bar->SetPos(0, 24);
    bar->SetSize(10, 20);
    bar->m_strGroup = names.Group(kWords);
    bar->m_strElement = names.Element(kWords, 7);
    list.push_back({kChart, bar});

    auto trend = std::make_shared<CChartElement>(true);
    trend->SetPos(20, 24);
    trend->SetSize(60, 20);
    trend->m_strGroup = names.Group(kLongs);
    trend->m_strElement = names.Element(kLongs, 6);
    trend->m_nDataWidth = 32;
    trend->m_nDataPoints = 6;
    trend->m_nFullScale = 100000;
    list.push_back({kChart, trend});
    return list;
}

// A global button on key `key` with `function`, bound to element `i` of big
// group `g`.
inline GlobalButton Button(const Names& names, int key, int function, BigGroup g, int i)
{
    GlobalButton b;
    globalbuttons::SetFunction(b, function);
    b.station = 1;
    b.registerCount = 1;
    b.jumpScreen = 1;
    b.parameter = 1;
    b.step = 1;
    b.limit = 100;
    b.dataFormat = 1;
    b.keyCode = key;
    b.group = names.Group(g);
    b.element = names.Element(g, i);
    const int widths[] = {0, 16, 32};
    b.dataWidth = widths[g];
    b.typeText = platform::ToGbk(res::LoadString(61298 + g));
    return b;
}

// The project of device `device` over `table`, of `names`.
inline void Fill(CZR24TextDoc& doc, const QByteArray& device, AddressTable table, const Names& names)
{
    doc.m_addressTable = std::move(table);
    doc.m_strDeviceName = device;
    doc.m_screens.clear();
    ScreenRecord screen;
    screen.number = 1;
    screen.description = platform::ToGbk(QStringLiteral("灌装线总览"));
    screen.elements = ScreenElements(names);
    doc.m_screens.push_back(std::move(screen));
    doc.m_elements = doc.m_screens[0].elements;

    doc.m_globalButtons = {Button(names, 0, globalbuttons::kSetCoil, kBits, 1),
                           Button(names, 1, globalbuttons::kSetRegister, kWords, 2),
                           Button(names, 2, globalbuttons::kIncrement, kLongs, 3)};
    AlarmSegment alarms;
    alarms.group = names.Group(kBits);
    for (int i = 0; i < 8; ++i)
        alarms.entries.push_back({names.Element(kBits, i), platform::ToGbk(QStringLiteral("灌装阀%1故障").arg(i + 1))});
    alarms.entries.push_back({});
    doc.m_alarmSegments = {alarms};
    RegisterCopyGroup copy;
    copy.station = 1;
    copy.group = names.Group(kWords);
    copy.startElement = names.Element(kWords, 0);
    copy.count = 4;
    copy.items = {{2, 0, names.Element(kWords, 8), names.Group(kWords)}};
    doc.m_registerCopyGroups = {copy};
    doc.m_strControlGroup = names.Group(kWords);
    doc.m_strControlElement = names.Element(kWords, 9);
    doc.m_bAutoSwitchScreen = 1;
}

} // namespace namestable
