#pragma once
#include "model/cpanelelement.h"

// An indicator lamp (type code 1): shows one controller bit as a round or
// square lamp.
class CIndicatorLampElement : public CPanelElement {
public:
    static constexpr int kRecordSize = 11;

    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // Stretches the lamp picture of the shape and the lit state into `rect`.
    void DrawLampBitmap(QPainter* dc, const QRect& rect) const;

    void SetShape(int shape) { m_nShape = shape; }
    int GetShape() const { return m_nShape; }
    void SetLogic(int logic) { m_nLogic = logic; }
    int GetLogic() const { return m_nLogic; }
    void SetDoubleSize(int on) { m_bDoubleSize = on; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetState(int state) { m_nState = state; }

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads one record into this lamp; false when it is truncated.
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CIndicatorLampElement& target) const { target.Assign(*this); }
    void Assign(const CIndicatorLampElement& source);

    int m_nState = 1; // not saved
    int m_nDataWidth = 0;
    QByteArray m_strGroup;
    QByteArray m_strType;
    QByteArray m_strAddress = "0";
    QByteArray m_strElement;
    int m_nAddressByte2 = 0;
    int m_bDoubleSize = 0;
    int m_nShape = 1; // 1 round, 0 square
    int m_nLogic = 0; // 1 positive, 0 negative
};
