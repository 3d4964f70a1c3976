#pragma once
#include "model/addresstable.h"
#include "platform/numberformat.h"

#include <QByteArray>
#include <QList>
#include <vector>

// Rules of the bar graph and trend chart pages over plain values: the bar's
// turn, the trend's width and points, the scale values in their format and
// width, and the trend's preview samples.
namespace chart {

enum class Kind { kBar, kTrend };

// The format of a chart's scale values.
inline platform::NumberFormat ScaleFormat(bool hex, bool isSigned)
{
    return hex ? platform::kHexNumber : isSigned ? platform::kSignedNumber : platform::kUnsignedNumber;
}

// A stored scale value as the chart means it. A 16-bit scale keeps only its
// low 16 bits in the project file, so a signed one is read from them (a -5
// comes back from the file as 65531 and still reads -5); a 32-bit one is read
// signed or unsigned by the flag.
qint64 ReadScale(qint32 stored, bool isSigned, int bits);

struct Scales {
    qint64 zero = 0;
    qint64 full = 0;
    bool operator==(const Scales& o) const { return zero == o.zero && full == o.full; }
};

// HEX/BCD chosen: the scales read with the previous signed flag, pulled into
// the HEX range of `bits`. The bar pulls every 16-bit negative to 0 and a
// full 32767 to 65535; the trend does that only for a signed chart.
Scales ScalesOnHex(Scales s, bool wasSigned, int bits, Kind kind);
// The signed box toggled to `nowSigned`: the scales read with the previous
// flag, pulled into the new format.
Scales ScalesOnSigned(Scales s, bool nowSigned, int bits, Kind kind);
// A change of the value width (type or register count): the scale texts'
// values pulled into `bits`; a full scale at the 16-bit maximum widens to the
// 32-bit one.
Scales FitScales(Scales s, platform::NumberFormat format, int bits);

// One spin step of a scale value (delta +1 or -1) within the format's range;
// `lo` and `hi` further bound a step down and a step up. False when no step
// is made.
bool StepScale(qint64& value, int delta, platform::NumberFormat format, int bits, qint64 lo, qint64 hi);

// The preview curve of a trend chart: points + 1 values between the scales.
// One signed 16-bit register divides signed 16-bit values; otherwise the
// difference is unsigned 32-bit and the sums wrap at 32 bits.
std::vector<int> PreviewSamples(qint32 zero, qint32 full, int points, bool signed16);

// A bar's box on the panel.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
// The box after a turn from direction `from` to `to` (1 up, 2 down, 3 left,
// 4 right): between upright and lying the sides swap and the bar is pulled
// inside the panel.
Box TurnBar(Box box, int from, int to);

// A width or height the panel takes at `pos` (at least 16, within `panel`).
inline bool SideFits(int pos, int side, int panel)
{
    return side >= 16 && pos + side <= panel;
}

// Data points of a trend at `x`: 2 or more, fewer than 191 - x.
inline bool PointsAccepted(int points, int x)
{
    return points >= 2 && points < 191 - x;
}
// The width of a trend chart after accepted points: widened to points + 2
// when it is narrower and the panel has room.
inline int WidthForPoints(int points, int x, int width)
{
    return x + width <= 191 && points >= width - 2 ? points + 2 : width;
}
inline bool IntervalAccepted(int seconds)
{
    return seconds >= 1 && seconds <= 65535;
}

// The element of `group` whose address is `address` + 1 (or, with maxStep 2,
// + 2) exists.
bool HasNeighbour(const AddressTable& table, const QByteArray& group, int address, int maxStep);
// The pairs of neighbouring elements of a group in table order, as "D0,D1".
QList<QByteArray> NeighbourPairs(const AddressTable& table, const QByteArray& group);

} // namespace chart
