#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The standard prompts of a dialog's data exchange, in the program's own
// words, and the checks that show them. A check that fails shows its prompt
// (OK box, warning icon) and returns false; the dialog then stays open.
namespace platform {

QString PromptInteger();                            // "请输入整数!"
QString PromptUnsigned();                           // "请输入正整数!"
QString PromptIntegerRange(qint64 min, qint64 max); // "请输入%1到%2之间的整数!"
QString PromptMaxChars(int max);                    // "最多只能输入%1个字符!"

// The integer in `text`: optional blanks, an optional sign, decimal digits,
// optional blanks; nothing when the text is anything else (ParseDecimalText).
std::optional<qint64> ParseInteger(const QString& text);

// Reads an int from `text` into `value`; prompts and returns false on failure.
bool DdxInt(const QString& text, int& value);
// Reads a non-negative int; a minus sign or a bad text prompts.
bool DdxUnsigned(const QString& text, int& value);
// Checks min <= value <= max.
bool DdvMinMax(qint64 value, qint64 min, qint64 max);
// Checks that a GBK text holds at most `max` bytes.
bool DdvMaxChars(const QByteArray& gbk, int max);

} // namespace platform
