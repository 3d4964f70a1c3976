#include "app/ccoolbar.h"

#include <QPainter>

namespace {

// The gripper band over the client area: two raised 3D lines, 3 pixels apart,
// running from the client's left edge to 12 pixels right of the close box's
// left edge (the close box itself is not painted).
class Gripper : public QWidget {
public:
    explicit Gripper(CCoolBar* bar) : QWidget(bar) { setFixedHeight(bar->m_nGripperSize); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        const int left = 1;
        const int right = width() - 2; // the close box's left edge (client right - 12) + 12, less 1
        for (int y : {3, 6}) {
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(left, y, right, y);
            p.drawLine(left, y, left, y + 2);
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(left, y + 2, right, y + 2);
            p.drawLine(right, y, right, y + 2);
        }
    }
};

} // namespace

CCoolBar::CCoolBar(QWidget* parent) : QDockWidget(parent) {}

bool CCoolBar::Create(const QString& title, QWidget* parent, QSize defaultSize, bool gripper, int id)
{
    m_hWndNotify = parent;
    m_defaultSize = defaultSize;
    setParent(parent);
    setObjectName(QString::number(id));
    setWindowTitle(title);
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    if (gripper)
        setTitleBarWidget(new Gripper(this));
    return true;
}
