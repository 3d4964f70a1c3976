/*
 * Validates, numbers and inserts new elements of an address table. CheckNewElement gives the
 * verdict on a request, NumberNewElements expands it into names and addresses, and
 * InsertNewElements merges that expansion into a group. Number texts pass through NumberInBase and
 * NumberText, where a negative value stands for text that is no number. The expansion does not
 * repeat the checks, so a request should have passed CheckNewElement first.
 */
#include "devices/newelements.h"

#include "model/numbertext.h"
#include "platform/numberformat.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

long long NumberInBase(const QByteArray& text, int base)
{
    switch (base) {
    case kOctalBase:
        // Ten octal digits still fit the helper's 32 bits.
        return text.size() <= 10 ? OctalTextToInt(text) : -1;
    case kHexBase:
        return platform::IsValidNumberText(text, platform::kHexNumber, 32)
                   ? platform::NumberTextValue(text, platform::kHexNumber)
                   : -1;
    default:
        return platform::IsValidNumberText(text, platform::kUnsignedNumber, 32)
                   ? platform::NumberTextValue(text, platform::kUnsignedNumber)
                   : -1;
    }
}

QByteArray NumberText(long long value, int base)
{
    switch (base) {
    case kOctalBase:
        return QByteArray::number(value, 8);
    case kHexBase:
        // Qt writes hexadecimal digits in lower case, so 255 arrives as "ff" and is raised to
        // "FF".
        return QByteArray::number(value, 16).toUpper();
    default:
        return QByteArray::number(value);
    }
}

QByteArray ConvertNumberBase(const QByteArray& text, int from, int to)
{
    if (text.isEmpty())
        return text;
    const long long value = NumberInBase(text, from);
    // Text that does not parse in its old base comes back unchanged; otherwise octal 17 becomes
    // decimal 15 or hexadecimal F.
    return value < 0 ? text : NumberText(value, to);
}

bool IsNumberingInRange(const QByteArray& startNumber, int base, long long count)
{
    const long long start = NumberInBase(startNumber, base);
    // The sum is one past the last number used, so start 65530 leaves room for exactly six
    // elements.
    return start >= 0 && start + count <= kNumberingEnd;
}

bool IsStartAddressTyped(const QByteArray& text)
{
    // IsHexDigit knows upper case only, so the text is raised first and "1f" is accepted like
    // "1F".
    const QByteArray upper = text.toUpper();
    for (char c : upper)
        if (!IsHexDigit(c) && c != '.')
            return false;
    const int dot = upper.indexOf('.');
    const QByteArray word = dot < 0 ? upper : upper.left(dot);
    // Leading zeros aside, more than four digits exceed FFFF.
    int digits = 0;
    // Zeros count once a digit other than zero has been seen: "0012F" has three digits and passes,
    // "10000" has five and fails.
    for (char c : word)
        if (digits > 0 || c != '0')
            ++digits;
    return digits <= 4;
}

int CheckNewElement(const NewElementSpec& request, bool batch, const AddressTable& groups)
{
    if (request.name.trimmed().isEmpty() || request.groupName.isEmpty())
        return 61206;
    const ElementGroup* g = FindGroup(groups, request.groupName);
    if (!g)
        return 61283;
    if (batch && request.startNumber.isEmpty())
        return 61410;
    // An empty start number counts as 0, so for a request without numbering this only limits the
    // count.
    if (!IsNumberingInRange(request.startNumber, request.base, request.count))
        return 61278;
    const QByteArray& address = request.startAddress;
    const int dot = address.indexOf('.');
    if (IsWordBitGroup(*g)) {
        // A word.bit address needs exactly one dot with at most one character behind it: "12.F"
        // passes, "12", "12.10" and "1.2.3" do not.
        if (dot < 0 || address.indexOf('.', dot + 1) >= 0 || address.size() - dot - 1 > 1)
            return 61233;
    } else if (dot >= 0) {
        return 61233;
    }
    for (char c : address.toUpper())
        if (!IsHexDigit(c) && c != '.')
            return 61230;
    return 0;
}

std::vector<NumberedElement> NumberNewElements(const ElementGroup& group, const NewElementSpec& request)
{
    const bool wordBit = IsWordBitGroup(group);
    long long word = 0;
    int startBit = 0;
    const QByteArray address = request.startAddress.toUpper();
    if (wordBit) {
        const int dot = address.indexOf('.');
        word = HexTextToInt(dot < 0 ? address : address.left(dot));
        startBit = dot < 0 ? 0 : HexTextToInt(address.mid(dot + 1));
    } else {
        word = HexTextToInt(address);
    }
    const QByteArray base = request.name.trimmed();
    const long long start = request.startNumber.isEmpty() ? 0 : NumberInBase(request.startNumber, request.base);
    std::vector<NumberedElement> elements;
    for (int i = 0; i < request.count; ++i) {
        NumberedElement e;
        e.name = request.startNumber.isEmpty() ? base : base + NumberText(start + i, request.base);
        if (wordBit) {
            // Bits run on from the start bit and carry into the word at 16. From 10.E with
            // interval 2, element 3 has b = 17, which gives word 12 hexadecimal and bit 1.
            const long long b = startBit + i;
            e.address = word + (b / 16) * request.interval;
            e.bit = int(b % 16);
        } else {
            e.address = word + (long long)request.interval * i;
        }
        elements.push_back(e);
    }
    return elements;
}

void InsertNewElements(ElementGroup& group, const NewElementSpec& request,
                       const std::function<bool(const QByteArray&)>& replace, int maxElements)
{
    std::vector<AddressElement>& present = group.elements;
    const size_t n = present.size();
    // The position is clamped to 0..n, so a negative one inserts at the front and one that is too
    // large appends.
    const size_t kept0 = std::min(size_t(std::max(request.position, 0)), n);
    std::vector<AddressElement> kept(present.begin(), present.begin() + long(kept0));
    // Only the elements present before the insert can be replaced.
    const QHash<QByteArray, int> names = ElementNameIndex(group);
    size_t added = 0;
    for (const NumberedElement& e : NumberNewElements(group, request)) {
        const auto same = names.constFind(e.name);
        const bool inRange = e.address >= 0 && e.address <= 0xFFFF;
        if (same == names.cend()) {
            // The limit counts the old elements plus those added so far. Reaching it does not end
            // the loop, because a later name may still replace an old element.
            if (inRange && n + added < size_t(std::max(maxElements, 0))) {
                kept.push_back({e.name, int(e.address), e.bit});
                ++added;
            }
            continue;
        }
        if (!replace(e.name) || !inRange)
            continue;
        const size_t j = size_t(*same);
        // The tail behind the insertion point is copied from `present` after the loop, so a change
        // made here reaches it. Elements before that point were already copied into `kept` and
        // need the change there as well.
        present[j].address = int(e.address);
        present[j].bit = e.bit;
        if (j < kept0)
            kept[j] = present[j];
    }
    kept.insert(kept.end(), present.begin() + long(kept0), present.end());
    present = std::move(kept);
}
