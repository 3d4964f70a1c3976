/*
 * Works out scale values, preview samples, box turns and address neighbours as free functions that
 * keep no state. ReadScale widens a stored 32-bit scale to qint64; the functions that adjust a
 * Scales pair take it by value and return the changed copy, so storing the result is left to the
 * caller. The neighbour functions look the group up first and treat an unknown one as having no
 * neighbours.
 */
#include "pages/chartvalues.h"

#include <algorithm>

using platform::NumberFormat;
using platform::NumberMax;
using platform::NumberMin;

namespace chart {

namespace {
constexpr qint64 kMax16 = 65535;
constexpr qint64 kSignedMax16 = 32767;
constexpr qint64 kSignedMax32 = 2147483647;
constexpr qint64 kMax32 = 4294967295LL;

void AtMost(qint64& v, qint64 limit)
{
    if (v > limit)
        v = limit;
}
void NotNegative(qint64& v)
{
    if (v < 0)
        v = 0;
}
} // namespace

qint64 ReadScale(qint32 stored, bool isSigned, int bits)
{
    if (bits == 16 && isSigned)
        return qint16(quint16(stored));
    // No masking here: an unsigned 16-bit value stored as -5 stays -5, and it takes a later
    // NotNegative to raise it to 0.
    if (bits == 16)
        return stored;
    return isSigned ? qint64(stored) : qint64(quint32(stored));
}

Scales ScalesOnHex(Scales s, bool wasSigned, int bits, Kind kind)
{
    if (bits == 16) {
        AtMost(s.zero, kMax16);
        AtMost(s.full, kMax16);
        if (kind == Kind::kBar || wasSigned) {
            NotNegative(s.zero);
            NotNegative(s.full);
            if (s.full == kSignedMax16)
                s.full = kMax16;
        }
    } else if (wasSigned) {
        NotNegative(s.zero);
        NotNegative(s.full);
        if (s.full == kSignedMax32)
            s.full = kMax32;
    }
    return s;
}

Scales ScalesOnSigned(Scales s, bool nowSigned, int bits, Kind kind)
{
    // Both ends are limited separately, so they can meet: 40000 and 50000 both become 32767 when a
    // 16-bit chart turns signed.
    if (nowSigned) {
        if (bits == 16) {
            AtMost(s.zero, kSignedMax16);
            AtMost(s.full, kSignedMax16);
            if (kind == Kind::kBar) {
                s.zero = std::max<qint64>(s.zero, -32768);
                s.full = std::max<qint64>(s.full, -32768);
            }
        } else {
            AtMost(s.zero, kSignedMax32);
            AtMost(s.full, kSignedMax32);
            // 65535 is below the signed 32-bit limit, so the cap above leaves it intact for this
            // exact match. A bar keeps 65535.
            if (kind == Kind::kTrend && s.full == kMax16)
                s.full = kSignedMax32;
        }
    } else if (bits == 16) {
        AtMost(s.zero, kMax16);
        NotNegative(s.zero);
        AtMost(s.full, kMax16);
        NotNegative(s.full);
        if (s.full == kSignedMax16)
            s.full = kMax16;
    } else {
        NotNegative(s.zero);
        NotNegative(s.full);
        if (s.full == kSignedMax32)
            s.full = kMax32;
    }
    return s;
}

Scales FitScales(Scales s, NumberFormat format, int bits)
{
    if (bits == 16) {
        s.zero = std::min(s.zero, NumberMax(format, 16));
        s.full = std::min(s.full, NumberMax(format, 16));
        if (format == platform::kSignedNumber) {
            s.zero = std::max(s.zero, NumberMin(format, 16));
            s.full = std::max(s.full, NumberMin(format, 16));
        }
    } else if (s.full == NumberMax(format, 16)) {
        s.full = NumberMax(format, 32);
    }
    return s;
}

bool StepScale(qint64& value, int delta, NumberFormat format, int bits, qint64 lo, qint64 hi)
{
    const qint64 min = NumberMin(format, bits);
    const qint64 max = NumberMax(format, bits);
    bool step = false;
    // Only the sign of delta counts; -5 also moves the value by 1. The second test refuses a value
    // already beyond the opposite end of the format, and a refused step leaves the value
    // unchanged.
    if (delta < 0)
        step = value - 1 >= std::max(min, lo) && value <= max;
    else if (delta > 0)
        step = value + 1 <= std::min(max, hi) && value >= min;
    if (step)
        value += delta < 0 ? -1 : 1;
    return step;
}

std::vector<int> PreviewSamples(qint32 zero, qint32 full, int points, bool signed16)
{
    std::vector<int> samples;
    if (points < 0)
        return samples;
    samples.reserve(size_t(points) + 1);
    if (signed16) {
        const int z = qint16(quint16(zero));
        const int d = int(qint16(quint16(full))) - z;
        // With scales 0 and 100 and 4 points, d / 3 is 33 and the samples are 0, 66, 33, 50, 33.
        // Dividing before multiplying drops the remainder, hence 66.
        samples.push_back(z);
        samples.push_back(z + d / 3 * 2);
        for (int i = 1; i < points; ++i)
            samples.push_back(z + (i % 2 ? d / 3 : d / 2));
    } else {
        const quint32 z = quint32(zero);
        const quint32 d = quint32(full) - z;
        samples.push_back(int(z));
        samples.push_back(int(z + d / 3 * 2));
        for (int i = 1; i < points; ++i)
            samples.push_back(int(z + (i % 2 ? d / 3 : d / 2)));
    }
    return samples;
}

Box TurnBar(Box box, int from, int to)
{
    const bool upright = from == 1 || from == 2;
    const bool nowUpright = to == 1 || to == 2;
    // Up to down or left to right keeps the box as it is, and so does a direction outside 1 to 4.
    if (upright == nowUpright || from < 1 || from > 4 || to < 1 || to > 4)
        return box;
    std::swap(box.width, box.height);
    // The limits apply to the swapped sides. A 16 x 40 bar at x 180 becomes 40 wide, would end at
    // 220, and moves to x 152.
    if (box.x + box.width > 192)
        box.x = 192 - box.width;
    // A lying bar can be wider than the panel is high: 100 becomes a height of 64 at y 0.
    if (box.height > 64) {
        box.height = 64;
        box.y = 0;
    } else if (box.y + box.height > 64) {
        box.y = 64 - box.height;
    }
    return box;
}

bool HasNeighbour(const AddressTable& table, const QByteArray& group, int address, int maxStep)
{
    const int index = GroupIndexOf(table, group);
    if (index < 0 || address < 0)
        return false;
    // Compares address values, so the neighbour may stand anywhere in the group.
    for (const AddressElement& e : table[index].elements)
        if (e.address == address + 1 || (maxStep >= 2 && e.address == address + 2))
            return true;
    return false;
}

QList<QByteArray> NeighbourPairs(const AddressTable& table, const QByteArray& group)
{
    QList<QByteArray> pairs;
    const int index = GroupIndexOf(table, group);
    if (index < 0)
        return pairs;
    const auto& elements = table[index].elements;
    // Pairs follow table position, whatever the addresses, and overlap: three elements give two
    // pairs. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would have on an
    // empty group.
    for (size_t i = 0; i + 1 < elements.size(); ++i)
        pairs << elements[i].name + ',' + elements[i + 1].name;
    return pairs;
}

} // namespace chart
