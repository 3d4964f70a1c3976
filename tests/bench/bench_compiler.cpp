// Compiling the largest project the panel takes: screens of every element
// kind with their controller requests built by our Modbus plug-in, an alarm
// list, and the bitmaps of the Chinese characters, laid out into blocks.
// Goal: the whole compile, glyphs included, under 50 ms.
#include "benchmain.h"
#include "download/glyphtable.h"
#include "download/imageblocks.h"
#include "download/panelimagecompiler.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Coils, 16-bit registers and 32-bit registers, 256 of each, in the groups the screens' elements
// refer to by name.
AddressTable Table()
{
    AddressTable t(3);
    t[0].name = "Q";
    t[0].coilFlag = 1;
    t[1].name = "HR";
    t[1].width = 16;
    t[1].interval = 1;
    t[2].name = "DR";
    t[2].width = 32;
    t[2].interval = 2;
    for (int i = 0; i < 256; ++i) {
        t[0].elements.push_back({"Q" + QByteArray::number(i), i, 0});
        t[1].elements.push_back({"HR" + QByteArray::number(i), i, 0});
        // Two addresses apart, since a 32-bit value fills two 16-bit registers. They begin at 256,
        // just after the last HR address, and end with DR255 at 256 + 510 = 766.
        t[2].elements.push_back({"DR" + QByteArray::number(i), 0x100 + 2 * i, 0});
    }
    return t;
}

// Distinct double-byte characters, taken in turn.
struct Characters {
    // Runs on from call to call, so the screens and then the alarm texts of one project share no
    // character until `limit` is reached.
    int next = 0;
    int limit;
    // Returns 2 bytes a character, and fewer than `n` characters, or none, once the limit is
    // reached.
    QByteArray Take(int n)
    {
        QByteArray s;
        for (int i = 0; i < n && next < limit; ++i, ++next) {
            // Each lead byte covers 94 characters: number 95 gives 95 / 94 = 1 and 95 % 94 = 1,
            // hence the bytes B1 A2.
            s.append(char(0xB0 + next / 94));
            s.append(char(0xA1 + next % 94));
        }
        return s;
    }
};

// The list and the caller share the element, so the returned reference stays valid when the list
// grows, for as long as the screen keeps the element.
template <typename E> E& Add(ScreenRecord& s, int type, std::shared_ptr<E> e)
{
    s.elements.push_back({type, e});
    return *e;
}

// Screen `n` (1-based) with every element kind.
ScreenRecord EveryKind(int n, int screens, Characters& chars)
{
    ScreenRecord s;
    s.number = n;
    s.description = "S" + QByteArray::number(n);
    // The screens form a ring: up from the first leads to the last, and down from the last to the
    // first. A single screen leads to itself.
    s.upScreen = n == 1 ? screens : n - 1;
    s.downScreen = n == screens ? 1 : n + 1;
    // At most 199, and the largest offset added below is 9, so the names reach no further than
    // Q208 and exist in the table of 256.
    const int base = (n * 7) % 200;
    for (int i = 0; i < 3; ++i) {
        auto& lamp = Add(s, kIndicatorLamp, std::make_shared<CIndicatorLampElement>());
        lamp.m_strGroup = "Q";
        lamp.m_strElement = "Q" + QByteArray::number(base + 2 * i);
        lamp.SetPos(10 * i, 0);
    }
    for (int i = 0; i < 3; ++i) {
        auto& reg = Add(s, kRegister, std::make_shared<CRegisterElement>());
        reg.m_strGroup = "HR";
        reg.m_strElement = "HR" + QByteArray::number(base + i);
        reg.SetSettable(i == 0);
        reg.SetPos(0, 16 + 8 * i);
    }
    auto& wide = Add(s, kRegister, std::make_shared<CRegisterElement>());
    wide.m_strGroup = "DR";
    wide.m_strElement = "DR" + QByteArray::number(base % 64);
    wide.m_nDataWidth = 32;
    auto& word = Add(s, kText, std::make_shared<CTextElement>(true));
    word.m_strGroup = "HR";
    word.m_strElement = "HR" + QByteArray::number(base + 5);
    // The texts of a screen take 3 + 3 + 2 + 2 + 10 = 20 characters, so 1000 characters are used
    // up after 50 screens. Later screens get empty entries, and a fixed text of " T=" alone.
    word.AddEntry(chars.Take(3), "0");
    word.AddEntry(chars.Take(3), "1");
    auto& bit = Add(s, kText, std::make_shared<CTextElement>(true));
    bit.m_strGroup = "Q";
    bit.m_strElement = "Q" + QByteArray::number(base + 9);
    bit.m_nDataWidth = 0;
    bit.AddEntry(chars.Take(2), "0");
    bit.AddEntry(chars.Take(2), "1");
    Add(s, kText, std::make_shared<CTextElement>(false)).SetText(chars.Take(10) + " T=");
    auto& bar = Add(s, kChart, std::make_shared<CChartElement>(false));
    bar.m_strGroup = "HR";
    bar.m_strElement = "HR" + QByteArray::number(base + 7);
    auto& trend = Add(s, kChart, std::make_shared<CChartElement>(true));
    trend.m_strGroup = "HR";
    trend.m_strElement = "HR" + QByteArray::number(base + 8);
    trend.m_nDataPoints = 40;
    for (int f = 0; f < 5; ++f) {
        auto& key = Add(s, kFunctionKey, std::make_shared<CFunctionKeyElement>());
        key.SetKey(8 + f);
        key.SetFunction(f);
        // The first key works on a coil, with data width 0; the other four work on 16-bit
        // registers.
        key.m_strGroup = f == 0 ? "Q" : "HR";
        key.m_strElement = (f == 0 ? "Q" : "HR") + QByteArray::number(base + f);
        key.m_nDataWidth = f == 0 ? 0 : 16;
        key.SetCoilAction(2);
        key.m_nJumpScreen = s.downScreen;
        key.m_nLimit = 1000;
    }
    auto& picture = Add(s, kPicture, std::make_shared<CPictureElement>());
    picture.m_bmHeader.bmBitsPixel = 1;
    picture.m_pixels.assign(size_t(CPictureElement::kPixelBytes), 0x5A);
    picture.SetSize(24, 16);
    return s;
}

void FillProject(CZR24TextDoc& doc, int screens, int characters)
{
    doc.m_addressTable = Table();
    doc.m_strDllName = "ModBus Slave.dll";
    doc.m_screens.clear();
    Characters chars {0, characters};
    for (int n = 1; n <= screens; ++n)
        doc.m_screens.push_back(EveryKind(n, screens, chars));
    AlarmSegment seg;
    seg.group = "Q";
    seg.startIndex = "200";
    for (int i = 0; i < 16; ++i)
        seg.entries.push_back({"Q", "alarm " + QByteArray::number(i)});
    seg.entries.push_back({});
    doc.m_alarmSegments.assign(8, seg);
    // The records are built from the segments, so this comes after the segments are set and before
    // the texts are replaced below.
    RebuildAlarmRecords(doc);
    // Characters no screen took go into the alarm texts.
    for (auto& rec : doc.m_alarmRecords)
        for (QByteArray& text : rec.texts)
            text = chars.Take(12);
}

ProtocolPlugin& Plugin()
{
    // Shared by all benchmarks, so loading stays out of later calls. After a failed load the next
    // call tries again, and the caller gets a plug-in that is not loaded.
    static ProtocolPlugin plugin;
    if (!plugin.IsLoaded())
        LoadProtocolPlugin(QCoreApplication::applicationDirPath() + "/", "ModBus Slave.dll", plugin);
    return plugin;
}

// Most screens of `characters` characters that still fit the image.
int LargestFit(int characters)
{
    // Stays 0 when not even one screen compiles and fits.
    int best = 0;
    // Stops at the first count that fails, which relies on the image growing with the number of
    // screens.
    for (int screens = 1; screens <= 256; ++screens) {
        CZR24TextDoc doc;
        FillProject(doc, screens, characters);
        GlyphTable glyphs;
        PanelImageCompiler compiler(doc, &Plugin(), glyphs);
        if (!compiler.CompileScreens())
            break;
        // The glyphs' share follows from their count, 2 + 32 * 1000 = 32,002 bytes for 1000 of
        // them, so the search needs no rasterising and calls CompileScreens alone.
        if (FramedSize(2 + 32 * glyphs.Count() + int(compiler.ScreenStream().size())) > kImageLimit)
            break;
        best = screens;
    }
    return best;
}

// The whole compile: screens, glyphs, blocks.
void BM_CompileLargestProject(benchmark::State& state)
{
    const int characters = int(state.range(0));
    // The search and the filling of the project stay outside the timed loop.
    const int screens = LargestFit(characters);
    CZR24TextDoc doc;
    FillProject(doc, screens, characters);
    SongGlyphRasteriser rasteriser;
    // One table serves all iterations, and its count is read after the loop.
    GlyphTable glyphs;
    size_t blocks = 0;
    for (auto _ : state) {
        PanelImageCompiler compiler(doc, &Plugin(), glyphs);
        if (!compiler.Compile(rasteriser)) {
            // SkipWithError does not leave the loop by itself, so the break has to follow.
            state.SkipWithError(compiler.Error().text.toUtf8().constData());
            break;
        }
        blocks = compiler.Blocks().size();
        benchmark::DoNotOptimize(compiler.Blocks().data());
    }
    state.counters["screens"] = screens;
    state.counters["glyphs"] = glyphs.Count();
    state.counters["blocks"] = double(blocks);
}
// The arguments are character counts. Fewer characters leave more of the image to screens: 400
// need 12,802 bytes where 1000 need 32,002.
BENCHMARK(BM_CompileLargestProject)->Arg(1000)->Arg(800)->Arg(400)->Unit(benchmark::kMillisecond);

// 1200 characters alone need 38,402 bytes, more than the image holds: the
// full table is compiled and rendered, and the size test refuses it.
void BM_CompileAndRenderFullCharacterTable(benchmark::State& state)
{
    CZR24TextDoc doc;
    // At 20 characters a screen, 40 screens take 800; the alarm texts draw on the rest, 12 at a
    // time.
    FillProject(doc, 40, GlyphTable::kMaxGlyphs);
    SongGlyphRasteriser rasteriser;
    GlyphTable glyphs;
    for (auto _ : state) {
        PanelImageCompiler compiler(doc, &Plugin(), glyphs);
        // The result is not checked, because a refusal is the expected end here; the work before
        // it is what gets timed.
        const bool ok = compiler.Compile(rasteriser);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["glyphs"] = glyphs.Count();
}
BENCHMARK(BM_CompileAndRenderFullCharacterTable)->Unit(benchmark::kMillisecond);

// Texts of 1000 distinct characters, each met three times, encoded into an
// empty table: the look-up of every character in the table.
void BM_EncodeThousandCharacters(benchmark::State& state)
{
    Characters chars {0, 1000};
    const QByteArray all = chars.Take(1000);
    // 3000 characters in 6000 bytes: the first 1000 are new to the table, and the other 2000 are
    // found in it.
    const QByteArray text = all + all + all;
    for (auto _ : state) {
        // Made anew in each iteration; a table kept from the one before would already hold every
        // character, and none would be added.
        GlyphTable glyphs;
        QByteArray out;
        CompileError error;
        if (!EncodeText(text, glyphs, out, error))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EncodeThousandCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, since Qt chooses its platform when that is
    // constructed. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before the benchmarks run: Plugin asks it for the program's directory.
    QGuiApplication app(argc, argv);
    return benchmain::RunBenchmarks(argc, argv);
}
