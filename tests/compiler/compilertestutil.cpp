/*
 * Builds the fixtures the compiler tests share: a fixed address table, projects filled element by
 * element, and a plug-in whose functions record their calls and return predictable requests. Make
 * hands out plain function pointers, so the recorder's state lives in statics that outlast a test.
 * A test therefore calls Reset first, then sets Failing or ExtraLength, compiles, and reads Calls.
 * The read and write functions go through Build, which keeps their request layout the same.
 */
#include "compilertestutil.h"

#include <QString>

AddressTable CompilerTable()
{
    AddressTable t(5);
    t[0].name = "C";
    t[0].coilFlag = 1;
    for (int i = 0; i < 256; ++i)
        t[0].elements.push_back({"C" + QByteArray::number(i), i, 0});
    t[1].name = "B";
    // Elements lie word by word, so B<a>.<b> is at index 16 * a + b: B2.3 is element 35.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 16; ++b)
            t[1].elements.push_back({"B" + QByteArray::number(a) + "." + QByteArray::number(b), a, b});
    t[2].name = "R";
    t[2].width = 16;
    t[2].interval = 1;
    for (int i = 0; i < 256; ++i)
        t[2].elements.push_back({"R" + QByteArray::number(i), i, 0});
    t[3].name = "L";
    t[3].width = 32;
    t[3].interval = 1;
    for (int i = 0; i < 64; ++i)
        t[3].elements.push_back({"L" + QByteArray::number(i), i, 0});
    t[4].name = "M";
    t[4].width = 32;
    t[4].interval = 2;
    for (int i = 0; i < 64; ++i)
        t[4].elements.push_back({"M" + QByteArray::number(i), 0x100 + 2 * i, 0});
    return t;
}

TestProject::TestProject()
{
    doc.m_addressTable = CompilerTable();
    doc.m_strDllName = "ModBus Slave.dll";
    doc.m_nCommBufferLength = 30;
    // Starts from no screens, so the first AddScreen returns index 0 whatever the document's
    // constructor put in the list.
    doc.GetScreenList().clear();
}

int TestProject::AddScreen(int number, QByteArray description)
{
    ScreenRecord s;
    // A new screen's up and down targets are the screen itself, so they name a number that exists
    // until a test changes them.
    s.number = number;
    s.upScreen = number;
    s.downScreen = number;
    s.description = description;
    doc.GetScreenList().push_back(s);
    return int(doc.GetScreenList().size()) - 1;
}

CIndicatorLampElement& TestProject::Lamp(int screen, const QByteArray& group, const QByteArray& element)
{
    // The element lives on the heap behind a shared pointer, so the returned reference stays valid
    // when the screen's element list grows.
    auto& e = Add(screen, kIndicatorLamp, std::make_shared<CIndicatorLampElement>());
    e.m_strGroup = group;
    e.m_strElement = element;
    return e;
}

CRegisterElement& TestProject::Register(int screen, const QByteArray& group, const QByteArray& element, int width,
                                        int count)
{
    auto& e = Add(screen, kRegister, std::make_shared<CRegisterElement>());
    e.m_strGroup = group;
    e.m_strElement = element;
    e.m_nDataWidth = width;
    e.m_nRegisterCount = count;
    return e;
}

CTextElement& TestProject::DynamicText(int screen, const QByteArray& group, const QByteArray& element, int width)
{
    auto& e = Add(screen, kText, std::make_shared<CTextElement>(true));
    e.m_strGroup = group;
    e.m_strElement = element;
    e.m_nDataWidth = width;
    return e;
}

CTextElement& TestProject::StaticText(int screen, const QByteArray& text)
{
    auto& e = Add(screen, kText, std::make_shared<CTextElement>(false));
    e.SetText(text);
    return e;
}

CChartElement& TestProject::Chart(int screen, bool trend, const QByteArray& group, const QByteArray& element)
{
    auto& e = Add(screen, kChart, std::make_shared<CChartElement>(trend));
    e.m_strGroup = group;
    e.m_strElement = element;
    return e;
}

CFunctionKeyElement& TestProject::Key(int screen, int function, const QByteArray& group, const QByteArray& element)
{
    auto& e = Add(screen, kFunctionKey, std::make_shared<CFunctionKeyElement>());
    e.SetFunction(function);
    e.m_strGroup = group;
    e.m_strElement = element;
    return e;
}

namespace {
// Records the call before the failure test, so a refused call still shows in Calls; it then
// returns -1 and leaves the outputs untouched. On success the request is five head bytes followed
// by the values: a one-word read of word 3 at station 1 gives B3 01 00 03 01, length 5.
int Build(const char* fn, int code, int station, int hi, int lo, int n, const unsigned char* values, int valueCount,
          unsigned char* request, int* valueFormat, int* length, int* dataOffset, int offset)
{
    StubCall call {fn, station, hi, lo, n, {}};
    if (values)
        call.values.assign(values, values + valueCount);
    StubPlugin::Calls().push_back(call);
    if (StubPlugin::Failing() == fn)
        return -1;
    // The request takes just the low byte of each number; the recorded call keeps the full int.
    const unsigned char head[5] = {uchar(code), uchar(station), uchar(hi), uchar(lo), uchar(n)};
    std::copy(head, head + 5, request);
    std::copy(call.values.begin(), call.values.end(), request + 5);
    *length = 5 + valueCount;
    *valueFormat = 0x11;
    if (dataOffset)
        *dataOffset = offset;
    return 0;
}

int ReadBit(int st, int hi, int lo, int n, unsigned char* req, int* vf, int* len, int*, int* off, unsigned char*)
{
    return Build("ReadBit", 0xB1, st, hi, lo, n, nullptr, 0, req, vf, len, off, 3);
}
int ReadRegister(int st, int hi, int lo, int n, unsigned char* req, int* vf, int* len, int*, int* off, unsigned char*)
{
    return Build("ReadRegister", 0xB3, st, hi, lo, n, nullptr, 0, req, vf, len, off, 3);
}
int WriteSigleBit(int st, int hi, int lo, int v, unsigned char* req, int* vf, int* len, int*, unsigned char*)
{
    return Build("WriteSigleBit", 0xB5, st, hi, lo, v, nullptr, 0, req, vf, len, nullptr, 0);
}
int WriteRegister(int st, int hi, int lo, const unsigned char* values, int n, unsigned char* req, int* vf, int* len,
                  int*, int* off, unsigned char*)
{
    // n counts words and each has two bytes, hence 2 * n: two words give a length of 5 + 4 = 9.
    return Build("WriteRegister", 0xB6, st, hi, lo, n, values, 2 * n, req, vf, len, off, 4);
}
int GetCheckType(unsigned char* descriptor, unsigned char* extra)
{
    for (int i = 0; i < 12; ++i)
        descriptor[i] = uchar(0xD0 + i);
    // Must follow the loop, which has just put 0xD7 in this byte.
    descriptor[7] = uchar(StubPlugin::ExtraLength());
    for (int i = 0; i < StubPlugin::ExtraLength(); ++i)
        extra[i] = 0xEE;
    return 0;
}
int GetReadCoilPos(int start, int address, int* bit)
{
    // Here high holds the start and low the address. Coil 44 in a read from 32 is 12 in: bit 4 of
    // byte 3 + 1 = 4.
    StubPlugin::Calls().push_back({"GetReadCoilPos", 0, start, address, 0, {}});
    *bit = (address - start) % 8;
    return 3 + (address - start) / 8;
}
// These are not recorded, so they never shift the positions tests look at in Calls.
int GetHexCommIns(unsigned char*) { return 1; }
int GetBitStart() { return 0; }
int GetHeadAndTail(unsigned char*, int*, unsigned char*, int*) { return 0; }
} // namespace

std::vector<StubCall>& StubPlugin::Calls()
{
    static std::vector<StubCall> calls;
    return calls;
}

std::string& StubPlugin::Failing()
{
    static std::string name;
    return name;
}

int& StubPlugin::ExtraLength()
{
    static int length = 0;
    return length;
}

void StubPlugin::Reset()
{
    Calls().clear();
    Failing().clear();
    ExtraLength() = 0;
}

ProtocolPlugin StubPlugin::Make()
{
    ProtocolPlugin p;
    p.ReadBit = ReadBit;
    p.ReadRegister = ReadRegister;
    p.WriteRegister = WriteRegister;
    p.WriteSigleBit = WriteSigleBit;
    p.GetBitStart = GetBitStart;
    p.GetCheckType = GetCheckType;
    p.GetHeadAndTail = GetHeadAndTail;
    p.GetHexCommIns = GetHexCommIns;
    p.GetReadCoilPos = GetReadCoilPos;
    return p;
}

ProtocolPlugin ModbusPlugin()
{
    ProtocolPlugin plugin;
    LoadProtocolPlugin(QStringLiteral(VX_TEST_BIN_DIR "/"), "ModBus Slave.dll", plugin);
    return plugin;
}

std::vector<GlyphBox> StubRasteriser::Render(const std::vector<uint16_t>& codes) const
{
    std::vector<GlyphBox> boxes;
    for (uint16_t code : codes)
        boxes.push_back({std::vector<uint16_t>(size_t(m_rows), uint16_t((code & 0xFF) * 0x101))});
    return boxes;
}

// Index 93 gives B0 FE and 94 moves on to B1 A1, so indices from 0 to 7519 give distinct pairs.
QByteArray Hanzi(int i)
{
    QByteArray c;
    c.append(char(0xB0 + i / 94));
    c.append(char(0xA1 + i % 94));
    return c;
}
