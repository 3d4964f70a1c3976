#pragma once
// The string table's entries, texts in UTF-8 exactly as the program shows them.
namespace res {

struct StringEntry {
    int id;
    const char* text;
};

inline constexpr StringEntry kStringTable[] = {
    {61212, "要将变更保存到未命名吗?"},
    {61226, "保存或打开文件出错!"},
    {61243, "DLL文件出错!"},
    {61250, "没选设备或地址表文件出错!"},
    {61252, "打开DLL文件失败!"},
    {61346, "工程数据错误!"},
    {61366, "画面"},
};

} // namespace res
