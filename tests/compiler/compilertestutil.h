#pragma once
#include "download/compileerror.h"
#include "download/glyphtable.h"
#include "download/protocolplugin.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

// The address table of the compiler tests:
//   0 "C" coils C0..C255 at 0..255
//   1 "B" word.bit: B<a>.<b> at word a (0..31), bit b
//   2 "R" 16-bit words R0..R255 at 0..255
//   3 "L" 32-bit, step 1: L0..L63 at 0..63
//   4 "M" 32-bit, step 2: M0..M63 at 0x100 + 2 i
AddressTable CompilerTable();

// A project over CompilerTable with our Modbus plug-in named as its library
// and the default buffer length (merge limit 11).
struct TestProject {
    CZR24TextDoc doc;
    TestProject();
    // Appends a screen; returns its index.
    int AddScreen(int number, QByteArray description = "Screen");
    ScreenRecord& Screen(int index) { return doc.GetScreenList()[size_t(index)]; }
    template <typename E> E& Add(int screen, int type, std::shared_ptr<E> e)
    {
        E& ref = *e;
        Screen(screen).elements.push_back({type, e});
        return ref;
    }
    CIndicatorLampElement& Lamp(int screen, const QByteArray& group, const QByteArray& element);
    CRegisterElement& Register(int screen, const QByteArray& group, const QByteArray& element, int width = 16,
                               int count = 1);
    CTextElement& DynamicText(int screen, const QByteArray& group, const QByteArray& element, int width);
    CTextElement& StaticText(int screen, const QByteArray& text);
    CChartElement& Chart(int screen, bool trend, const QByteArray& group, const QByteArray& element);
    CFunctionKeyElement& Key(int screen, int function, const QByteArray& group, const QByteArray& element);
};

// One call of the recording stub plug-in.
struct StubCall {
    std::string fn; // "ReadBit", "ReadRegister", "WriteSigleBit", "WriteRegister", "GetReadCoilPos"
    int station = 0, high = 0, low = 0;
    int countOrValue = 0;
    std::vector<unsigned char> values; // WriteRegister's value bytes
};

// A plug-in of recording functions: requests are [fn code, station, high,
// low, count or value, value bytes...]; value format 0x11; data offset 3 for
// reads, 4 for writes; coil position 3 + (address - start) / 8.
struct StubPlugin {
    static std::vector<StubCall>& Calls();
    // The function that fails (returns -1) from now on; "" none.
    static std::string& Failing();
    // Length of the extra area its descriptor announces.
    static int& ExtraLength();
    static void Reset();
    static ProtocolPlugin Make();
};

// Loads our Modbus plug-in from the program folder of the build.
ProtocolPlugin ModbusPlugin();

// A rasteriser that gives every character a box of `rows` rows of the
// character's low byte in both halves.
class StubRasteriser : public IGlyphRasteriser {
public:
    explicit StubRasteriser(int rows = 12, bool available = true) : m_rows(rows), m_available(available) {}
    bool Available() const override { return m_available; }
    std::vector<GlyphBox> Render(const std::vector<uint16_t>& codes) const override;

private:
    int m_rows;
    bool m_available;
};

// Bytes from a hex text with blanks.
inline QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
// A double-byte character with index-like bytes: lead 0xB0 + i / 94, trail 0xA1 + i % 94.
QByteArray Hanzi(int i);
