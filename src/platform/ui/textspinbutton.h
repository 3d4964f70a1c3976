#pragma once
#include "platform/numberformat.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

// An up-down control beside an edit (its buddy). Each step reads the buddy's
// text in the spin's format (HEX, unsigned or signed decimal over 16 or 32
// bits), changes it by 1 within the range and writes it back, so the buddy's
// change handling does the work. The up and down keys in the buddy step too.
// DeltaPos is reported before every step; with auto-stepping off the spin
// only reports it and the page steps the text itself.
class TextSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TextSpinButton(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return m_pBuddy; }
    void SetFormat(NumberFormat format, int bits);
    // The range of the buddy's value; the format's whole range by default.
    void SetRange(qint64 lo, qint64 hi);
    qint64 Lower() const { return m_lo; }
    qint64 Upper() const { return m_hi; }
    void SetAutoStep(bool on) { m_bAutoStep = on; }

    // One step up (+1) or down (-1), as a click on an arrow.
    void StepBy(int delta);

signals:
    void DeltaPos(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    NumberFormat m_format = kUnsignedNumber;
    int m_bits = 16;
    qint64 m_lo = 0;
    qint64 m_hi = 65535;
    bool m_bAutoStep = true;
};

} // namespace platform
