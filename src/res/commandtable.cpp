/*
 * Serves the menu, toolbar and accelerator tables, and derives the command list and the command
 * texts from them and the string table. Each table is a function-local static, built on its first
 * call and handed out by const reference, so callers share one copy. AllCommands merges the ids of
 * the three tables, while prompts and tips are cut out of one string per id.
 */
#include "res/commandtable.h"

#include "res/stringtable.h"

#include <algorithm>

namespace res {

const std::vector<MenuDef>& MainMenu()
{
    // Separators carry a null text, so test the id before reading it. Key names after the tab are
    // label text only; the keys are listed apart in Accelerators(), so a changed shortcut needs
    // both edited.
    static const std::vector<MenuDef> menu = {
        {"文件(&F)",
         {{ID_FILE_NEW, "新建\tCtrl+&N"},
          {ID_FILE_OPEN, "打开...\tCtrl+&O"},
          {ID_FILE_SAVE, "保存\tCtrl+&S"},
          {ID_FILE_SAVE_AS, "另存为...\tCtrl+&A"},
          {0, nullptr},
          {ID_DEVICE, "设备...\tCtrl+&D"},
          {0, nullptr},
          {ID_DOWNLOAD_PORT, "下载选择\tCtrl+&T"},
          {0, nullptr},
          {ID_APP_EXIT, "退出\tCtrl+&X"}}},
        {"编辑(&E)", {{ID_DELETE_ELEMENT, "删除元件\tCtrl+&D"}}},
        {"选项(&O)",
         {{ID_DOWNLOAD, "组态下载	Ctrl+&W"},
          {ID_GLYPH_DOWNLOAD, "字库下载"},
          {ID_PING_SET, "Ping Set..."},
          {0, nullptr},
          {ID_SIMULATE, "模拟"}}},
        {"视图(&V)",
         {{ID_VIEW_TOOLBAR, "工具栏\tCtrl+&T"},
          {ID_VIEW_STATUS_BAR, "状态栏\tCtrl+&S"},
          {0, nullptr},
          {ID_SHOW_GRID, "显示网格\tCtrl+&G"}}},
        {"工具(&T)",
         {{ID_NEW_SCREEN, "新建画面\tCtrl+&N"},
          {ID_COPY_SCREEN, "复制画面\tCtrl+&R"},
          {ID_DELETE_SCREEN, "删除画面\tCtrl+&D"},
          {ID_SCREEN_PROPERTIES, "画面属性\tCtrl+&P"},
          {0, nullptr},
          {ID_ALARM_LIST, "报警列表\tCtrl+&A"},
          {ID_SYSTEM_SETTINGS, "VX4600系统设置\tCtrl+&S"},
          {ID_USER_PASSWORDS, "使用者密码设定"},
          {ID_GLOBAL_BUTTONS, "全局按钮\tCtrl+&B"},
          {ID_REGISTER_COPY, "复制寄存器\tCtrl+&G"},
          {0, nullptr}}},
        {"帮助(&H)", {{ID_HELP_CONTENTS, "帮助内容\\F1"}, {ID_APP_ABOUT, "关于...\tCtrl+&A"}}},
    };
    return menu;
}

const std::vector<int>& ToolbarButtons()
{
    static const std::vector<int> buttons = {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_DOWNLOAD, ID_SIMULATE, 0,
        ID_TOOL_LAMP, ID_TOOL_FUNCTION_KEY, ID_TOOL_STATIC_TEXT, ID_TOOL_DYNAMIC_TEXT,
        ID_TOOL_REGISTER, ID_TOOL_BAR_GRAPH, ID_TOOL_TREND_CHART, ID_TOOL_PICTURE, 0,
        ID_NEW_SCREEN, ID_SCREEN_PROPERTIES, ID_COPY_SCREEN, ID_DELETE_SCREEN, 0,
        ID_ALARM_LIST, ID_SYSTEM_SETTINGS, ID_READ, ID_GLOBAL_BUTTONS, ID_REGISTER_COPY,
        ID_COMPILE, ID_PRESET_REGISTER, ID_PRESET_DYN_TEXT, ID_TOOLBAR_32846,
    };
    return buttons;
}

const std::vector<Accelerator>& Accelerators()
{
    // A command may have several rows, such as ID_EDIT_COPY with Ctrl+C and Ctrl+Ins, so a search
    // by id must not stop at the first.
    static const std::vector<Accelerator> keys = {
        {ID_FILE_NEW, "Ctrl+N"},        {ID_FILE_OPEN, "Ctrl+O"},        {ID_FILE_SAVE, "Ctrl+S"},
        {ID_DOWNLOAD, "Ctrl+W"},        {ID_HELP_CONTENTS, "F1"},        {ID_PAGE_DOWNLOAD, "F4"},
        {ID_EDIT_COPY, "Ctrl+C"},       {ID_EDIT_COPY, "Ctrl+Ins"},      {ID_EDIT_PASTE, "Ctrl+V"},
        {ID_EDIT_PASTE, "Shift+Ins"},   {ID_EDIT_CUT, "Ctrl+X"},         {ID_EDIT_CUT, "Shift+Del"},
        {ID_EDIT_UNDO, "Ctrl+Z"},       {ID_EDIT_UNDO, "Alt+Backspace"}, {ID_NEXT_PANE, "F6"},
        {ID_PREV_PANE, "Shift+F6"},
    };
    return keys;
}

std::vector<int> AllCommands()
{
    std::vector<int> ids;
    // Skips separators and repeats while keeping first-seen order, which a sorted set would lose:
    // ID_FILE_NEW stands in all three tables and keeps its menu place.
    auto add = [&ids](int id) {
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    for (const MenuDef& m : MainMenu())
        for (const MenuItem& item : m.items)
            add(item.id);
    for (int id : ToolbarButtons())
        add(id);
    for (const Accelerator& a : Accelerators())
        add(a.id);
    return ids;
}

// Without a newline the whole string is the prompt; an unknown id gives an empty one.
QString CommandPrompt(int id) { return LoadString(id).section(QLatin1Char('\n'), 0, 0); }

QString CommandTip(int id)
{
    const QString s = LoadString(id);
    // "Open\nTip" gives nl = 4 and the text from 5 on. Without the test for -1, mid(0) would
    // return the whole prompt as the tip.
    const int nl = s.indexOf(QLatin1Char('\n'));
    return nl < 0 ? QString() : s.mid(nl + 1);
}

} // namespace res
