/*
 * Shows one of several page windows above a row of tabs along the bottom edge. RecalcLayout
 * computes each tab's rectangle, which DrawTab then paints and mousePressEvent tests for hits, so
 * it must run before either is useful. AddPage does not do this: call UpdateTabs after the pages
 * are added, or let a resize do it. Switching pages hides the old window and shows the new one,
 * and the windows become children of this control.
 */
#include "app/ccooltabctrl.h"

#include "platform/gbk.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

int CoolTabPage::GetTabWidth(const QFontMetrics& fm) const
{
    // Caption width plus 9 pixels of padding and, with an icon, 27 more: a 48-pixel caption needs
    // 57, or 84 with an icon.
    return fm.horizontalAdvance(m_strCaption) + 9 + (m_hIcon.isNull() ? 0 : 27);
}

QByteArray ShortenTabCaption(QByteArray caption, int available, const std::function<int(const QByteArray&)>& width)
{
    bool shortened = false;
    // Cuts two bytes per round, at most ten times, then two more to make room for the dots. At 6
    // pixels a byte and 44 available, "ABCDEFGH" (48) becomes "ABCDEF" (36) and ends as "ABCD..."
    // (42).
    for (int i = 0; i < 10 && !caption.isEmpty() && width(caption) > available; ++i) {
        caption = platform::GbkLeft(caption, caption.size() - 2);
        shortened = true;
    }
    if (shortened)
        caption = platform::GbkLeft(caption, caption.size() - 2) + "...";
    return caption;
}

CCoolTabCtrl::CCoolTabCtrl(QWidget* parent) : QWidget(parent) {}

CCoolTabCtrl::~CCoolTabCtrl()
{
    for (CoolTabPage* page : m_pages) {
        // Deleting a child widget unlinks it from its parent, so the base destructor does not
        // delete it again; windows still parented here without the flag are destroyed there.
        if (page->m_bOwnsWindow)
            delete page->m_pWnd;
        delete page;
    }
}

bool CCoolTabCtrl::Create(int style, const QRect& rect, QWidget* parent, int id)
{
    // Only the low four bits count, and zero becomes 1: 0x12 gives 2, 0x10 gives 1.
    m_nTabStyle = (style & 0xF) ? (style & 0xF) : 1;
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(rect);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(false);
    m_font = QFont(QStringLiteral("宋体"));
    // The same font measures the tabs in RecalcLayout and paints them, so widths and text agree.
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
    setFont(m_font);
    return true;
}

void CCoolTabCtrl::AddPage(QWidget* window, const QString& caption, int iconId)
{
    auto* page = new CoolTabPage;
    page->m_pWnd = window;
    page->m_strCaption = caption;
    Q_UNUSED(iconId); // the program's only page has no icon
    m_pages.append(page);
    window->setParent(this);
    window->setGeometry(GetPageRect());
    // setParent hides a widget, so visibility is set after it. If the active index is negative, no
    // page shows until UpdateTabs selects page 0.
    window->setVisible(m_pages.size() - 1 == m_nActivePage);
}

QRect CCoolTabCtrl::GetPageRect() const
{
    const QRect r = rect();
    // Leaves 2 pixels at the left, top and right and 23 for the tab row. A control of 200 by 300
    // gives 196 by 275 at (2, 2), ending on row 276, just above the tabs at 277.
    return QRect(r.left() + 2, r.top() + 2, r.width() - 4, r.height() - 2 - 23);
}

QWidget* CCoolTabCtrl::GetPageWindow(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index]->m_pWnd : nullptr;
}

void CCoolTabCtrl::SetActivePage(int index)
{
    if (index == m_nActivePage)
        return;
    if (QWidget* w = GetPageWindow(m_nActivePage))
        w->hide();
    if (QWidget* w = GetPageWindow(index)) {
        m_nActivePage = index;
        w->show();
    }
}

void CCoolTabCtrl::UpdateTabs()
{
    RecalcLayout();
    SetActivePage(m_nActivePage < 0 ? 0 : m_nActivePage);
    update();
}

void CCoolTabCtrl::RecalcLayout()
{
    if (m_pages.isEmpty())
        return;
    // Keeps the windows clear of the frame lines: frame style 2 draws two nested rectangles and
    // insets the pages by 3 pixels.
    const int inset = m_nFrameStyle + 1;
    const QRect pageArea = GetPageRect().adjusted(inset, inset, -inset, -inset);
    // The tab row: 6 pixels in from the sides, from 23 pixels above the bottom
    // edge to 1 pixel above it (right and bottom exclusive, as the tab rectangles).
    const int rowLeft = 6, rowRight = width() - 6;
    const int rowTop = height() - 23, rowBottom = height() - 1;
    const QFontMetrics fm(m_font);

    int left = rowLeft, total = 0;
    for (CoolTabPage* page : m_pages) {
        const int w = page->GetTabWidth(fm);
        // Both corners belong to the rectangle, hence the - 1: a 57-pixel tab at 6 covers 6 to 62
        // and the next starts at 63.
        page->m_rcTab = QRect(QPoint(left, rowTop), QPoint(left + w - 1, rowBottom));
        left += w;
        total += w;
        page->m_pWnd->setGeometry(pageArea);
    }
    const int rowWidth = rowRight - rowLeft;
    // When the tabs overflow, one wider than its predecessor is cut to an equal share; the first
    // is compared with the last. For widths 100, 60 and 80 in 188 pixels the share is 62, giving
    // 62, 60 and 62.
    if (total > rowWidth) {
        const int share = rowWidth / int(m_pages.size());
        int previous = m_pages.last()->GetTabWidth(fm);
        left = rowLeft;
        for (CoolTabPage* page : m_pages) {
            int w = page->GetTabWidth(fm);
            if (w > previous)
                w = share;
            // Here the right edge is left + w, so a tab covers w + 1 pixels and the next starts
            // right after it.
            page->m_rcTab = QRect(QPoint(left, rowTop), QPoint(left + w, rowBottom));
            left += w + 1;
            previous = w;
        }
    }
}

void CCoolTabCtrl::DrawFrame(QPainter& p) const
{
    const QRect r = GetPageRect();
    const QPalette& pal = palette();
    auto rect3d = [&p](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so this colour takes the shared top-right and bottom-left corners.
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    rect3d(r, Qt::white, Qt::black);
    if (m_nFrameStyle == 2)
        rect3d(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Button), pal.color(QPalette::Dark));
}

void CCoolTabCtrl::DrawTab(QPainter& p, const CoolTabPage& page, bool active) const
{
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    QRect r = page.m_rcTab;
    // The active tab is filled from 2 pixels higher, which covers the frame's bottom edge and
    // joins the tab to its page. Only the copy `r` changes, so the clickable area stays the same.
    if (active) {
        r.setTop(r.top() - 2);
        p.fillRect(r, face);
        r.setTop(r.top() + 1);
    } else {
        r.setBottom(r.bottom() - 1);
    }
    p.fillRect(r, face);
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    p.setPen(Qt::white);
    p.drawLine(l, t, l, b - 1);
    p.setPen(shadow);
    p.drawLine(l + 1, b - 2, l + 1, b - 1);
    p.drawLine(l + 1, b - 1, rt - 1, b - 1);
    p.drawLine(rt - 2, b - 2, rt - 1, b - 2);
    p.drawLine(rt - 1, b - 2, rt - 1, t - 1);
    p.setPen(Qt::black);
    p.drawLine(l + 2, b, rt - 2, b);
    p.drawLine(rt - 2, b, rt, b - 2);
    p.drawLine(rt, t, rt, b - 1);

    QRect content(QPoint(l + 5, t), QPoint(rt - 2, b));
    // The icon is dropped when the tab is too narrow; otherwise the caption moves 18 pixels right
    // to clear it.
    if (content.width() > 18 && !page.m_hIcon.isNull()) {
        page.m_hIcon.paint(&p, QRect(l, t + 3, 16, 16));
        content.setLeft(content.left() + 18);
    }
    if (page.m_strCaption.isEmpty())
        return;
    const QFontMetrics fm(m_font);
    // Shortening works on GBK bytes, while each trial is measured as decoded text.
    const QByteArray shown =
        ShortenTabCaption(platform::ToGbk(page.m_strCaption), content.width(),
                          [&fm](const QByteArray& t) { return fm.horizontalAdvance(platform::FromGbk(t)); });
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(content.adjusted(0, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               platform::FromGbk(shown));
}

void CCoolTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_bEraseBackground)
        p.fillRect(rect(), palette().color(QPalette::Button));
    p.setFont(m_font);
    // The frame must come before the tabs, because the active tab paints over part of it.
    DrawFrame(p);
    for (int i = 0; i < m_pages.size(); ++i)
        DrawTab(p, *m_pages[i], i == m_nActivePage);
}

void CCoolTabCtrl::resizeEvent(QResizeEvent*)
{
    m_bEraseBackground = 1;
    // Must precede the repaint, which reads the tab rectangles.
    RecalcLayout();
    update();
}

void CCoolTabCtrl::mousePressEvent(QMouseEvent* e)
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_rcTab.contains(e->position().toPoint())) {
            SetActivePage(i);
            update();
            break;
        }
    QWidget::mousePressEvent(e);
}
