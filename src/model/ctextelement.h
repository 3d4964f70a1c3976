#pragma once
#include "model/cpanelelement.h"

#include <cstdint>
#include <vector>

// One value/text pair of a dynamic text.
struct TextEntry {
    static constexpr int kMaxText = 24;
    QByteArray text;  // GBK, at most kMaxText bytes
    QByteArray value; // decimal text ("%d") in every display format; "" none yet
};

// A text (type code 3): a static text, or a dynamic text that shows one of its
// entries chosen by the value of a controller bit or 16-bit word.
class CTextElement : public CPanelElement {
public:
    explicit CTextElement(bool dynamic = false);

    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // Draws the text shown (the static text or the current entry's) in the
    // element's character cells filling `rect`, on the background colour.
    void DrawContent(QPainter* dc, const QRect& rect) const;

    void SetDynamic(bool on) { SetFlag(0x10, on); }
    bool IsDynamic() const { return m_flags & 0x10; }
    // TRUE: bits 0-1 = 00 (HEX/BCD); FALSE: 01 (decimal).
    void SetHexFormat(bool hex) { m_flags = uint8_t((m_flags & ~0x03) | (hex ? 0 : 1)); }
    bool IsHexFormat() const { return (m_flags & 0x03) == 0; }
    void SetSigned(bool on) { SetFlag(0x20, on); }
    bool IsSigned() const { return m_flags & 0x20; }
    // Also switches the colours.
    void SetInverse(bool on);
    bool IsInverse() const { return m_flags & 0x08; }
    void SetDoubleSize(int on) { m_bDoubleSize = on; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetText(const QByteArray& text) { m_strStaticText = text; }
    QByteArray GetText() const { return m_strStaticText; }
    void SetCurrentEntry(int index) { m_nCurrentEntry = index; }

    // Appends an entry; its text is taken up to its first 0 byte and cut to
    // 24 bytes on a character boundary.
    void AddEntry(const QByteArray& text, const QByteArray& value);
    // Replaces entry `index`; throws std::out_of_range outside the list.
    void SetEntry(int index, const QByteArray& text, const QByteArray& value);
    // Copy of entry `index`; outside the list an empty text and the value "0".
    TextEntry GetEntry(int index) const;
    // Throw std::out_of_range outside the list.
    QByteArray GetEntryText(int index) const;
    QByteArray GetEntryValue(int index) const;
    int GetEntryCount() const { return int(m_entries.size()); }
    // Makes the first entry whose value equals `value` current; -1 when none.
    void SelectEntryForValue(int value);

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads the record after its kind byte, which the caller has read and
    // constructed this element from; false when it is truncated.
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CTextElement& target) const { target.Assign(*this); }
    void Assign(const CTextElement& source);

    int m_nDataWidth = 16; // 0 bit, 16 word
    QByteArray m_strGroup;
    QByteArray m_strType;
    int m_bDoubleSize = 0;
    std::vector<TextEntry> m_entries;
    QByteArray m_strAddress = "0";
    QByteArray m_strElement;
    int m_nAddressByte2 = 0;
    // Bits 0-1 format (00 HEX/BCD, 01 decimal), 3 inverse, 4 dynamic, 5 signed.
    uint8_t m_flags = 0;
    QByteArray m_strStaticText;
    // Entry shown by a dynamic text, -1 none; set by every creator.
    int m_nCurrentEntry = 0;

private:
    void SetFlag(uint8_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    bool ReadStatic(RecordReader& in);
    bool ReadDynamic(RecordReader& in, const AddressContext& ctx);
};
