#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down arrow pair that steps the decimal number of its buddy edit
// within a range; held down, it repeats after the first step's delay.
class BuddySpinButton : public QWidget {
    Q_OBJECT
public:
    explicit BuddySpinButton(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    void SetRange(int min, int max);
    // Delay before a held arrow repeats, in milliseconds.
    void SetFirstStepDelay(int ms);
    // Adds `steps` to the buddy's number, clamped to the range; a buddy
    // without a number starts from the low end.
    void StepBy(int steps);

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
};
