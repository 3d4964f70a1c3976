/*
 * Supplies layout checks with the texts that need the most room in each edit. A check passes a
 * window's name to LongestIn and gets back a function that it can call with any edit of that
 * window; the edit's object name then picks the candidate texts, and the widest one counts. Both
 * names are needed because edit names repeat between windows: "1002" takes 24 GBK bytes in "134"
 * but only "255" in "135". The table is constant, so calls may come in any order.
 */
#pragma once
// The longest text each edit of a page or a dialog accepts, by the window's
// name and the edit's: what a layout check measures an edit against.
#include "common/layoutcheck.h"
#include "platform/numberformat.h"

#include <QLineEdit>
#include <QMap>
#include <QStringList>

namespace longesttexts {

using Texts = QMap<QString, QStringList>; // edit name: texts of which the widest is the longest

// The widest number texts of the value layer over 32 bits.
inline QStringList Number32()
{
    // Both ends of the range go in for each format, six texts in all, as which one is widest
    // depends on the format and on the font: a signed minimum, for one, carries a minus sign.
    QStringList texts;
    for (platform::NumberFormat f : {platform::kHexNumber, platform::kUnsignedNumber, platform::kSignedNumber})
        texts << QString::fromLatin1(platform::NumberMinText(f, 32))
              << QString::fromLatin1(platform::NumberMaxText(f, 32));
    return texts;
}

// The texts of at most `bytes` GBK bytes: Chinese characters or digits.
inline QStringList Gbk(int bytes)
{
    // A Chinese character takes two bytes in GBK and a digit one, so Gbk(20) gives 10 characters
    // and 20 digits. Both are kept because the font decides which is wider. An odd limit rounds
    // down for the Chinese text: 5 bytes hold 2 characters.
    return {QString(bytes / 2, QChar(0x6C49)), QString(bytes, QLatin1Char('0'))};
}

// An element page's texts: its position within the panel, and its own.
inline Texts ElementPage(Texts own)
{
    // The map is taken by value, so the caller's own stays as it was. An entry already under
    // "1029" or "1030" would be replaced here.
    own.insert(QStringLiteral("1029"), {QStringLiteral("192")});
    own.insert(QStringLiteral("1030"), {QStringLiteral("64")});
    return own;
}

// The longest accepted texts of the edits of each window, by edit name.
inline const QMap<QString, Texts>& LongestTexts()
{
    const QStringList station = {QStringLiteral("255")}, screen = {QStringLiteral("65535")},
                      count = {QStringLiteral("2")}, width = {QStringLiteral("192")}, height = {QStringLiteral("64")};
    // Built on the first call and shared by later ones, which is why a reference can be returned.
    // The outer key must equal the name a check passes in: the page's object name, or the name the
    // dialog goes by in the tests. An edit whose limit changes needs its entry changed here too,
    // or it is measured against the old text.
    static const QMap<QString, Texts> texts = {
        // Pages.
        {"140", {{"1052", Gbk(20)}, {"1053", screen}, {"1054", screen}}},
        {"134", ElementPage({{"1002", Gbk(24)}})},
        {"135", ElementPage({{"1002", station}})},
        {"136", ElementPage({{"1061", station},
                             {"1070", count},
                             {"1068", {"10"}},
                             {"1069", {"10"}},
                             {"1071", Number32()},
                             {"1005", Number32()},
                             {"1167", Number32()},
                             {"1001", Number32()}})},
        {"139", ElementPage({{"1002", width}, {"1003", height}})},
        {"141", ElementPage({{"1061", station}})},
        {"137", ElementPage({{"1040", width},
                             {"1041", height},
                             {"1066", Number32()},
                             {"1067", Number32()},
                             {"1004", station},
                             {"1006", count}})},
        {"138", ElementPage({{"1040", width},
                             {"1041", height},
                             {"1066", Number32()},
                             {"1067", Number32()},
                             {"1015", {"190"}},
                             {"1024", screen},
                             {"1061", station},
                             {"1070", count}})},
        {"133", ElementPage({{"1002", station},
                             {"1003", screen},
                             {"1000", Number32()},
                             {"1070", count},
                             {"1206", Number32()},
                             {"1005", Number32()}})},
        // Dialogs.
        {"deviceinfo", {{"1000", screen}, {"1220", Gbk(20)}}},
        {"devicename", {{"1000", Gbk(20)}}},
        {"newelement",
         {{"1138", Gbk(10)},
          {"1001", {"FFFF.F"}},
          {"1267", screen},
          {"1142", {"8"}},
          {"1139", {"10000"}},
          {"1140", {"177777", "65535", "FFFF"}}}},
        {"newelementgroup", {{"1209", Gbk(10)}, {"1254", count}}},
        {"presetregister",
         {{"1068", {"10"}},
          {"1069", {"10"}},
          {"1070", count},
          {"1259", Number32()},
          {"1260", Number32()},
          {"1261", Number32()},
          {"1262", Number32()}}},
        {"pagerange", {{"1057", station}, {"1058", station}}},
        {"pingset", {{"1143", {"FFFF"}}}},
        {"copyscreen", {{"1136", screen}}},
        {"newscreen", {{"1133", screen}, {"1001", Gbk(20)}}},
        {"screenproperties", {{"1052", Gbk(20)}, {"1053", screen}, {"1054", screen}}},
        {"alarmlist", {{"1061", station}}},
        {"copyregister", {{"1233", station}, {"1237", station}, {"1124", {"16"}}, {"1244", {"16"}}}},
        {"elementselect", {{"1237", station}}},
        {"globalbuttons",
         {{"1002", station},
          {"1003", screen},
          {"1000", Number32()},
          {"1070", count},
          {"1206", Number32()},
          {"1005", Number32()}}},
        {"passwordlevel",
         {{"1000", {"0000"}},
          {"1001", {"0000"}},
          {"1002", {"0000"}},
          {"1003", {"0000"}},
          {"1004", {"0000"}},
          {"1005", {"0000"}}}},
        {"systemsettings",
         {{"1118", screen}, {"1122", screen}, {"1251", {"1000"}}, {"1250", {"99999999"}}, {"1061", station}}},
    };
    return texts;
}

inline layoutcheck::LongestText LongestIn(const QString& window)
{
    // A window not in the table gives an empty map rather than an error, so a misspelt name goes
    // unnoticed here.
    const Texts texts = LongestTexts().value(window);
    // The texts are captured by value because the returned function outlives this call. An edit
    // without an entry passes an empty list on to WidestText.
    return [texts](const QLineEdit* edit) { return layoutcheck::WidestText(edit, texts.value(edit->objectName())); };
}

} // namespace longesttexts
