#pragma once
#include "model/cpanelelement.h"

#include <cstdint>

// A register (type code 2): shows a 16- or 32-bit controller value as a
// fixed-width number, optionally scaled, optionally settable on the panel.
class CRegisterElement : public CPanelElement {
public:
    // Longest display text a record holds when written / keeps when read.
    static constexpr int kMaxWrittenText = 84;
    static constexpr int kMaxReadText = 99;

    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // Draws `text` in the register's character cells filling `rect`, and the
    // editing cursor under the digit being edited.
    void DrawValueText(QPainter* dc, const QByteArray& text, const QRect& rect) const;

    void SetDigits(int digits) { m_nDigits = digits; }
    void SetDecimals(int decimals) { m_nDecimals = decimals; }
    void SetHex(bool on) { SetMode(0x01, on); }
    bool IsHex() const { return m_mode & 0x01; }
    void SetSigned(bool on) { SetMode(0x02, on); }
    bool IsSigned() const { return m_mode & 0x02; }
    bool IsHexOrSigned() const { return m_mode & 0x03; }
    void SetScaling(bool on) { SetMode(0x04, on); }
    bool IsScaling() const { return m_mode & 0x04; }
    void SetSettable(bool on) { SetMode(0x08, on); }
    bool IsSettable() const { return m_mode & 0x08; }
    void SetPasswordProtected(bool on) { SetMode(0x10, on); }
    bool IsPasswordProtected() const { return m_mode & 0x10; }
    void SetClampToRange(bool on) { SetMode(0x20, on); }
    bool IsClampToRange() const { return m_mode & 0x20; }
    // Also switches the colours.
    void SetInverse(bool on);
    bool IsInverse() const { return m_mode & 0x80; }
    void SetDoubleSize(int on) { m_bDoubleSize = on; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetIndent(int indent) { m_nIndent = indent; }
    int GetIndent() const { return m_nIndent; }
    void SetText(const QByteArray& text) { m_strText = text; }
    QByteArray GetText() const { return m_strText; }

    // Turns a monitored raw value of width 16 or 32 into the display text;
    // does nothing while the value is being edited.
    void FormatValue(int value, int width);

    // Editing of the display text under the cursor, which counts characters
    // from the right end (0 = last).
    void MoveCursorLeft();
    void MoveCursorRight();
    void TypeDigit(char c);
    void ClearDigits();
    void DigitUp();
    void DigitDown();
    void ToggleSign();

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads one record into this register; false when it is truncated.
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CRegisterElement& target) const { target.Assign(*this); }
    // Every member of the register and of the base except the address text
    // and the selected flag.
    void Assign(const CRegisterElement& source);

    int m_nCursor = 0;
    int m_bEditing = 0;
    int m_nDigits = 5;
    int m_nDecimals = 0;
    int m_nRegisterCount = 1;
    int m_nDataWidth = 16;
    QByteArray m_strGroup;
    QByteArray m_strType;
    QByteArray m_strAddress = "0";
    QByteArray m_strElement;
    int m_nRawUpper = 0xFFFF;
    int m_nRawLower = 0;
    int m_nEngLower = 0;
    int m_nEngUpper = 0xFFFF;
    // 0 right indent, 1 left indent; set by every creator.
    int m_nIndent = 0;
    int m_nUserLevel = 0;
    int m_bDoubleSize = 0;
    QByteArray m_strText = "12345";
    // Bit 0 HEX/BCD, 1 signed, 2 scaling, 3 settable, 4 password, 5 clamp to
    // the raw range, 7 inverse.
    uint8_t m_mode = 0;

private:
    void SetMode(uint8_t bit, bool on) { m_mode = on ? (m_mode | bit) : (m_mode & ~bit); }
    // Index in m_strText of the character at the cursor, or -1.
    int CursorIndex() const;
    // Puts the decimal point into a text of m_nDigits digits.
    QByteArray WithPoint(const QByteArray& digits) const;
    // Pads or cuts a number's text to m_nDigits characters.
    QByteArray FitDigits(const QByteArray& number) const;
};
