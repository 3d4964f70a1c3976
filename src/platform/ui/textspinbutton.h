#pragma once
#include "platform/numberformat.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace platform {

// An up-down control beside an edit (its buddy). Each step reads the buddy's
// text in the spin's format (HEX, unsigned or signed decimal over 16 or 32
// bits; unsigned 16-bit by default), changes it within the range and writes
// it back, so the buddy's change handling does the work. A step that would
// leave the range leaves the text as it is. The up and down keys in the buddy
// step too, and a held arrow repeats. DeltaPos is reported before every step;
// with auto-stepping off the spin only reports it and the owner steps the
// text itself.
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
    // How a held arrow repeats: the first repeat after `firstDelayMs`, then
    // one step every `intervalMs`.
    void SetRepeat(int firstDelayMs, int intervalMs);

    // `delta` steps up (positive) or down (negative); +1 and -1 are a click
    // on an arrow.
    void StepBy(int delta);

    // As wide as an arrow, as high as the buddy.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DeltaPos(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kWidth = 16;
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    NumberFormat m_format = kUnsignedNumber;
    int m_bits = 16;
    qint64 m_lo = 0;
    qint64 m_hi = 65535;
    bool m_bAutoStep = true;
};

// `edit` with `spin`, if any, against its right edge, one item for a layout's
// cell or row.
QHBoxLayout* EditWithSpin(QLineEdit* edit, TextSpinButton* spin);

} // namespace platform
