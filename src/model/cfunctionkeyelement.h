#pragma once
#include "model/cpanelelement.h"

#include <cstdint>

// A function key (type code 0): binds one of the panel's 24 keys to setting a
// coil, writing a register, jumping to a screen, or stepping a register.
class CFunctionKeyElement : public CPanelElement {
public:
    // Functions (bits 3-5 of m_flags).
    enum Function { kSetCoil = 0, kSetRegister = 1, kJump = 2, kIncrement = 3, kDecrement = 4 };
    // The record's size: a 6-byte head and a 26-byte body.
    static constexpr int kRecordSize = 32;

    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // Stretches the picture of key `key` in the look of the flags (invisible
    // before inverse) into `rect`; a code outside 0-23 draws nothing.
    void DrawKeyPicture(QPainter* dc, int key, const QRect& rect) const;

    void SetHandShape(bool on) { SetFlag(0x01, on); }
    bool IsHandShape() const { return m_flags & 0x01; }
    void SetInvisible(bool on) { SetFlag(0x02, on); }
    bool IsInvisible() const { return m_flags & 0x02; }
    void SetPasswordProtected(bool on) { SetFlag(0x04, on); }
    bool IsPasswordProtected() const { return m_flags & 0x04; }
    // Stores 0-4; any other value is ignored.
    void SetFunction(int function);
    int GetFunction() const { return (m_flags >> 3) & 0x07; }
    // Also switches the colours.
    void SetInverse(bool on);
    bool IsInverse() const { return m_flags & 0x80; }
    void SetCoilAction(int action) { m_nCoilAction = action; }
    int GetCoilAction() const { return m_nCoilAction; }
    void SetKey(int key) { m_nKey = key; }
    int GetKey() const { return m_nKey; }
    void SetDoubleSize(int on) { m_bDoubleSize = on; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetDataFormat(int format) { m_nDataFormat = format; }
    int GetDataFormat() const { return m_nDataFormat; }

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads one record into this key; false when it is truncated.
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CFunctionKeyElement& target) const { target.Assign(*this); }
    // Sets every field a copy carries (not the address text, colours or
    // selected flag).
    void Assign(const CFunctionKeyElement& source);

    QByteArray m_strGroup;
    QByteArray m_strType;
    QByteArray m_strAddress = "0";
    QByteArray m_strElement;
    int m_nDataFormat = 0; // 0 HEX, 1 unsigned, 2 signed
    int m_nDataWidth = 0;  // 0 bit, 16, 32
    int m_nAddressByte2 = 0;
    int m_nRegisterCount = 1;
    int m_nPasswordLevel = 0;
    int m_bDoubleSize = 0;
    // Bit 0 hand, 1 invisible, 2 password, 3-5 function, 7 inverse.
    uint8_t m_flags = 0;
    // 0 ON, 1 OFF, 2 toggle, 3 momentary ON, 4 momentary OFF; set by every
    // creator (0 here so that a key is never read uninitialised).
    int m_nCoilAction = 0;
    int m_nKey = 4; // ESC
    int m_nJumpScreen = 1;
    int m_nStep = 1;
    int m_nLimit = 0;
    int m_nParameter = 0;

private:
    void SetFlag(uint8_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
};
