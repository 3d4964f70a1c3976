// Every element reader fed truncated and random records: a reader must refuse
// what is short, never read past its buffer (the test build runs under
// AddressSanitizer) and never crash.
#include "elementtestutil.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"

#include <gtest/gtest.h>
#include <functional>
#include <random>

namespace {

// Reads `bytes` from an allocation of exactly their size, so that a read past
// the end is a sanitizer error; text and chart records begin with their kind
// byte, as the project reader hands them over.
using Reader = std::function<bool(RecordReader&, const AddressContext&)>;

template <typename E> Reader Plain()
{
    return [](RecordReader& in, const AddressContext& ctx) {
        E e;
        return e.ReadRecord(in, ctx);
    };
}

template <typename E> Reader Kinded()
{
    return [](RecordReader& in, const AddressContext& ctx) {
        const int kind = in.U8();
        if (!in.Ok())
            return false;
        E e(kind == 1);
        return e.ReadRecord(in, ctx);
    };
}

bool ReadExact(const Reader& read, const QByteArray& bytes, const AddressContext& ctx)
{
    std::vector<char> exact(bytes.begin(), bytes.end());
    RecordReader in(exact.data(), int(exact.size()));
    return read(in, ctx) && in.Ok();
}

struct Kind {
    const char* name;
    Reader read;
    QByteArray sample; // a valid record
};

std::vector<Kind> Kinds(const AddressContext& ctx)
{
    CFunctionKeyElement key;
    key.m_strGroup = "D";
    key.m_strElement = "D0";
    CIndicatorLampElement lamp;
    CRegisterElement reg16;
    CRegisterElement reg32;
    reg32.m_nRegisterCount = 2;
    CTextElement stat(false);
    stat.SetText("static");
    CTextElement dyn(true);
    dyn.AddEntry("one", "1");
    dyn.AddEntry("two", "2");
    CChartElement bar(false);
    CChartElement trend(true);
    trend.m_nDataWidth = 32;
    CPictureElement pic;
    pic.m_bmHeader.bmWidth = 5;
    pic.m_bmHeader.bmBitsPixel = 24;
    pic.SetSize(5, 3);
    return {
        {"key", Plain<CFunctionKeyElement>(), Written(key, ctx)},
        {"lamp", Plain<CIndicatorLampElement>(), Written(lamp, ctx)},
        {"register16", Plain<CRegisterElement>(), Written(reg16, ctx)},
        {"register32", Plain<CRegisterElement>(), Written(reg32, ctx)},
        {"static", Kinded<CTextElement>(), Written(stat, ctx)},
        {"dynamic", Kinded<CTextElement>(), Written(dyn, ctx)},
        {"bar", Kinded<CChartElement>(), Written(bar, ctx)},
        {"trend", Kinded<CChartElement>(), Written(trend, ctx)},
        {"picture", Plain<CPictureElement>(), Written(pic, ctx)},
    };
}

class ElementRecordRobustness : public testing::TestWithParam<bool> {
protected:
    AddressTable table = TestTable();
    AddressContext ctx {GetParam(), &table, 6};
};

TEST_P(ElementRecordRobustness, EveryStrictPrefixIsRefused)
{
    for (const Kind& k : Kinds(ctx)) {
        ASSERT_TRUE(ReadExact(k.read, k.sample, ctx)) << k.name;
        for (int n = 0; n < k.sample.size(); ++n)
            EXPECT_FALSE(ReadExact(k.read, k.sample.left(n), ctx)) << k.name << " cut to " << n;
    }
}

TEST_P(ElementRecordRobustness, RandomAndMutatedRecordsNeverCrash)
{
    std::mt19937 rng(4600);
    for (const Kind& k : Kinds(ctx)) {
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes;
            if (round % 2) {
                bytes = k.sample;
                for (int flips = 1 + int(rng() % 4); flips > 0; --flips)
                    bytes[int(rng() % uint32_t(bytes.size()))] = char(rng());
            } else {
                bytes.resize(int(rng() % 300));
                for (char& c : bytes)
                    c = char(rng());
            }
            ReadExact(k.read, bytes, ctx); // the verdict may be either; memory must stay clean
            ReadExact(k.read, bytes, AddressContext {ctx.addressTableMode, ctx.table, 5});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothAddressModes, ElementRecordRobustness, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TableMode" : "NumericMode";
                         });

} // namespace
