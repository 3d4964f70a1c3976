#pragma once
#include <QLineEdit>

// An edit in which a click selects the one character under the mouse and a
// drag selects the characters between press and release.
class CCharSelectEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CCharSelectEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The index of the character under `p`.
    int CharAt(QPoint p);
    int m_nPressChar = 0; // character index at the last left-button press
};
