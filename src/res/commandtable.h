#pragma once
#include <QString>
#include <vector>

// The command table: every command id with its place in the main menu (menu
// 128), the toolbar (toolbar 128) and the accelerator table (128). Status-bar
// prompts and tool tips come from the string table under the command's id.
namespace res {

enum CommandId {
    ID_TOOL_LAMP = 32774,
    ID_TOOL_FUNCTION_KEY = 32775,
    ID_TOOL_STATIC_TEXT = 32776,
    ID_TOOL_DYNAMIC_TEXT = 32777,
    ID_TOOL_REGISTER = 32778,
    ID_TOOL_BAR_GRAPH = 32779,
    ID_TOOL_TREND_CHART = 32780,
    ID_TOOL_PICTURE = 32781,
    ID_NEW_SCREEN = 32782,
    ID_COPY_SCREEN = 32783,
    ID_PAGE_DOWNLOAD = 32784,
    ID_DOWNLOAD = 32785,
    ID_GLYPH_DOWNLOAD = 32786,
    ID_READ = 32789,
    ID_ALARM_LIST = 32790,
    ID_DELETE_SCREEN = 32791,
    ID_SHOW_GRID = 32792,
    ID_DELETE_ELEMENT = 32793,
    ID_DEVICE = 32794,
    ID_SCREEN_PROPERTIES = 32800,
    ID_SYSTEM_SETTINGS = 32801,
    ID_DOWNLOAD_PORT = 32802,
    ID_PING_SET = 32812,
    ID_SIMULATE = 32816,
    ID_USER_PASSWORDS = 32824,
    ID_COMPILE = 32831,
    ID_GLOBAL_BUTTONS = 32834,
    ID_REGISTER_COPY = 32839,
    ID_PRESET_DYN_TEXT = 32842,
    ID_PRESET_REGISTER = 32844,
    ID_HELP_CONTENTS = 32845,
    ID_TOOLBAR_32846 = 32846,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// One item of a drop-down menu; id 0 is a separator.
struct MenuItem {
    int id;
    const char* text;
};

struct MenuDef {
    const char* title;
    std::vector<MenuItem> items;
};

struct Accelerator {
    int id;
    const char* keys; // QKeySequence portable text
};

// Main menu 128, in order.
const std::vector<MenuDef>& MainMenu();
// Toolbar 128, left to right; 0 is a separator.
const std::vector<int>& ToolbarButtons();
// Accelerator table 128.
const std::vector<Accelerator>& Accelerators();
// Every command id, each once: menu order, then the toolbar's and the
// accelerators' others, then the commands that only messages reach.
std::vector<int> AllCommands();

// The status-bar prompt of a command (its string before "\n").
QString CommandPrompt(int id);
// The tool tip of a command (its string after "\n"; empty when it has none).
QString CommandTip(int id);

} // namespace res
