#include "res/stringtable.h"
#include "res/stringtabledata.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

// Texts the program shows verbatim, including the awkward ones: escapes,
// full-width punctuation, trailing blanks and embedded quotes.
TEST(StringTable, CarriesTheExactTexts)
{
    struct Case { int id; const char* text; };
    const Case cases[] = {
        {61204, "Docking Window"},
        {61212, "要将变更保存到未命名吗?"},
        {61213, "通讯出错!\n请检查下载线以及对应的端口是否正确!"},
        {61221, "不能多于10个汉字或20个字符！"},
        {61227, "VX4600系列组态软件"},
        {61253, "上的上键至画面号不存在!"},
        {61302, "'ESC'键"},
        {61327, "设备名不能包括以下字符:\\ / : ? > < | * \" "},
        {61357, "对应  "},
        {61367, "元件名"},
        {61406, "机型"},
        {61408, "找不到文件\"Help.hcm\"!"},
        {61410, "起始元件名编号不能为空!"},
        {32782, "新建画面\n新建画面"},
        {57604, "另存为...\nSave As"},
        {32792, "显示或隐藏画面网格"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(res::LoadString(c.id), QString::fromUtf8(c.text)) << c.id;
}

TEST(StringTable, IdsAreUniqueAndInOrder)
{
    int previous = 0;
    for (const res::StringEntry& e : res::kStringTable) {
        EXPECT_LT(previous, e.id) << e.id;
        previous = e.id;
    }
}

TEST(StringTable, GbkFormOfAFullWidthText)
{
    // "！" (U+FF01) is the double-byte A3 A1 in GBK.
    EXPECT_TRUE(platform::LoadStringGbk(61221).endsWith("\xa3\xa1"));
}
