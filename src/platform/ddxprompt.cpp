/*
 * Turns dialog text into integers and checks limits, showing a warning for each failed check. The
 * Ddx functions parse and store, the Ddv functions only test; all report failure through Fail,
 * whose constant false becomes their own result.
 */
#include "platform/ddxprompt.h"

#include "platform/message.h"
#include "platform/numberformat.h"

#include <limits>

namespace platform {

QString PromptInteger() { return QStringLiteral("请输入整数!"); }
QString PromptUnsigned() { return QStringLiteral("请输入正整数!"); }
QString PromptIntegerRange(qint64 min, qint64 max)
{
    return QStringLiteral("请输入%1到%2之间的整数!").arg(min).arg(max);
}
QString PromptMaxChars(int max) { return QStringLiteral("最多只能输入%1个字符!").arg(max); }

std::optional<qint64> ParseInteger(const QString& text)
{
    return ParseDecimalText(text.toLatin1());
}

static bool Fail(const QString& prompt)
{
    ShowMessage(prompt, MB_OK | MB_ICONWARNING);
    return false;
}

// `value` is written only on success. Parsing in 64 bits lets 2147483648 be seen as too large for
// an int instead of wrapping.
bool DdxInt(const QString& text, int& value)
{
    const std::optional<qint64> v = ParseInteger(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return Fail(PromptInteger());
    value = int(*v);
    return true;
}

bool DdxUnsigned(const QString& text, int& value)
{
    const std::optional<qint64> v = ParseInteger(text);
    if (!v || *v < 0 || *v > std::numeric_limits<int>::max())
        return Fail(PromptUnsigned());
    value = int(*v);
    return true;
}

bool DdvMinMax(qint64 value, qint64 min, qint64 max)
{
    return (value >= min && value <= max) || Fail(PromptIntegerRange(min, max));
}

// Counts bytes, so a two-byte GBK character uses up two of `max`.
bool DdvMaxChars(const QByteArray& gbk, int max) { return gbk.size() <= max || Fail(PromptMaxChars(max)); }

} // namespace platform
