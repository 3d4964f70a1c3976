/*
 * Draws the current screen's 192 x 64 panel stretched over the widget and turns mouse and key
 * input into changes of the document's element list. paintEvent stores the client rectangle in
 * m_rcClient, and hit tests, creation and drags take their scale from it, so they work with the
 * geometry of the last paint. A left press selects an element or creates one with the chosen tool;
 * both set m_nDragIndex, which OnMouseMove takes as a running drag. List order is drawing order,
 * so the last element lies on top. While a simulation runs, mouse and key input is ignored and the
 * simulation's view is painted instead.
 */
#include "editor/cpanectrl.h"

#include "download/simulation.h"
#include "editor/czr24textview.h"
#include "editor/pictureimport.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "pages/caddresspage.h"
#include "pages/cpropertydlg.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "platform/fonts.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <memory>

int g_bShowGrid = 1;

namespace {

// Carries no alpha byte; QColor built from a QRgb ignores alpha, so the ink is opaque.
constexpr QRgb kGridInk = 0x323232;

// The scale factors of a client rectangle.
float ScaleX(const QRect& client)
{
    // The factor is 1/192, giving canvas pixels per panel pixel: a client 960 wide yields 5.
    return float(client.width()) * 0.0052083335f;
}
float ScaleY(const QRect& client)
{
    // The factor is 1/64: a client 320 high yields 5.
    return float(client.height()) * 0.015625f;
}

// The address fields of a new element of the bound kinds.
struct NewAddress {
    // These point into the element that Create is building. They stay null for static text and
    // pictures, and Create then skips the address setup.
    QByteArray* type;
    QByteArray* group;
    QByteArray* element;
    int* width;
};

} // namespace

CPaneCtrl::CPaneCtrl(CZR24TextView* view) : QWidget(view), m_pView(view)
{
    setObjectName(QStringLiteral("65535"));
    // Without tracking, Qt sends moves only while a button is held, and the tool outline could not
    // follow the cursor.
    setMouseTracking(true);
}

bool CPaneCtrl::Simulating() const
{
    return m_pSimulation && m_pSimulation->IsRunning();
}

CZR24TextDoc& CPaneCtrl::Document() const
{
    return *m_pView->GetDocument();
}

QRect CPaneCtrl::ElementCanvasRect(const CPanelElement& element) const
{
    return element.ToCanvas(0, 0, m_rcClient.width(), m_rcClient.height()).Rect();
}

QSize CPaneCtrl::ToolSize(int tool) const
{
    switch (tool) {
    case kToolLamp:
    case kToolFunctionKey:
        return QSize(16, 16);
    case kToolStaticText:
        // Eight pixels per GBK byte, so an ASCII character takes 8 and a Chinese one 16; a text of
        // 4 bytes gives 32 x 16.
        return QSize(8 * int(platform::LoadStringGbk(61358).size()), 16);
    case kToolDynamicText:
        return QSize(8 * int(platform::LoadStringGbk(61359).size()), 16);
    case kToolRegister:
        return QSize(40, 16);
    case kToolBarGraph:
        return QSize(16, 48);
    case kToolTrendChart:
        return QSize(56, 48);
    case kToolPicture:
        return CutToPanel(m_bitmap.size());
    default:
        return QSize();
    }
}

// ---- Paint --------------------------------------------------------------------

void CPaneCtrl::paintEvent(QPaintEvent*)
{
    // QWidget paints through its own back buffer: no flicker on mouse moves.
    m_rcClient = rect();
    const int w = m_rcClient.width(), h = m_rcClient.height();
    QPainter dc(this);
    dc.fillRect(m_rcClient, Qt::white);
    if (Simulating()) {
        // The password prompt or the alarm lines replace the elements; only when neither is up do
        // the elements draw their live state.
        if (!DrawSimulationText(dc))
            for (const ElementRef& ref : Document().GetElementList())
                ref.element->DrawLive(m_rcClient.left(), m_rcClient.top(), m_rcClient.right() + 1,
                                      m_rcClient.bottom() + 1, &dc);
        return;
    }

    if (g_bShowGrid == 1)
        for (int r = 1; r < m_nGridRows; ++r)
            for (int c = 1; c < m_nGridColumns; ++c) {
                // Multiplying before dividing keeps the rounding error from growing along the row:
                // at width 1000 and 24 columns, dot 23 lands on 958, while 23 steps of 41 would
                // end at 943. With a column or row count of 0 the loops do not run, so there is no
                // division by zero.
                const int x = c * w / m_nGridColumns + m_rcClient.left();
                const int y = h * r / m_nGridRows + m_rcClient.top();
                dc.fillRect(x - 1, y - 1, 3, 3, QColor(kGridInk)); // a zero-length line of a 3-pixel pen
            }

    const ElementList& list = Document().GetElementList();
    // QRect::right() is left + width - 1, so the added 1 passes the far edge: 960, not 959, for a
    // client 960 wide.
    for (const ElementRef& ref : list)
        ref.element->Draw(m_rcClient.left(), m_rcClient.top(), m_rcClient.right() + 1, m_rcClient.bottom() + 1, &dc);
    // A second pass, so that no element drawn later covers a selection frame.
    for (const ElementRef& ref : list)
        if (ref.element->m_bSelected)
            DrawSelectionFrame(dc, ElementCanvasRect(*ref.element));

    if (m_nTool != kSelect) {
        const float sx = ScaleX(m_rcClient), sy = ScaleY(m_rcClient);
        const QSize size = ToolSize(m_nTool);
        // The outline is shifted back at the right and bottom edges, not shrunk. On a 960 x 320
        // client the register tool measures 200 x 80; with the cursor at x 800 the right edge
        // would be 1000, so the outline runs from 760 to 960. Before the first mouse move
        // m_ptMouse is (-1, -1), which the limit to 0 puts in the top left corner.
        int left = std::max(m_ptMouse.x(), 0), top = std::max(m_ptMouse.y(), 0);
        int right = left + int(float(size.width()) * sx), bottom = top + int(float(size.height()) * sy);
        const int maxRight = int(192 * sx), maxBottom = int(64 * sy);
        if (bottom > maxBottom) {
            top -= bottom - maxBottom;
            bottom = maxBottom;
        }
        if (right > maxRight) {
            left -= right - maxRight;
            right = maxRight;
        }
        DrawSelectionFrame(dc, QRect(left, top, right - left, bottom - top));
    }
}

void CPaneCtrl::DrawSelectionFrame(QPainter& dc, const QRect& r) const
{
    // A white dotted line whose gaps are filled with the ink colour.
    dc.save();
    dc.setPen(QPen(Qt::white, 1, Qt::DotLine));
    dc.setBackground(QColor(kGridInk));
    dc.setBackgroundMode(Qt::OpaqueMode);
    // left + width and top + height lie one pixel beyond QRect's right() and bottom(), so the far
    // sides of the frame run just outside the rectangle.
    const QPoint lt(r.left(), r.top()), lb(r.left(), r.top() + r.height()),
        rb(r.left() + r.width(), r.top() + r.height()), rt(r.left() + r.width(), r.top());
    const QPoint corners[] = {lt, lb, rb, rt, lt};
    dc.drawPolyline(corners, 5);
    dc.restore();
}

bool CPaneCtrl::DrawSimulationText(QPainter& dc)
{
    std::vector<QByteArray> lines;
    // Tested first, so the password prompt takes precedence over a shown alarm list.
    if (m_pSimulation->m_bPasswordMode) {
        lines.push_back("Password input: " + QByteArray(m_pSimulation->m_nPasswordDigits, '*'));
    } else if (m_pSimulation->m_bAlarmShown) {
        const std::vector<QByteArray> all = m_pSimulation->AlarmLines();
        const int row = m_pSimulation->AlarmScrollRowForPaint();
        // Shows one page from the scroll row on. A negative row or an empty list gives no lines,
        // but the function still returns true and the canvas stays blank rather than showing the
        // elements.
        for (int i = row; i >= 0 && i < int(all.size()) && i < row + CSimulation::kAlarmPage; ++i)
            lines.push_back(all[size_t(i)]);
    } else {
        return false;
    }
    // Four panel rows of 16 pixels, stretched over the canvas like the elements.
    dc.save();
    dc.scale(ScaleX(m_rcClient), ScaleY(m_rcClient));
    dc.setFont(platform::PanelFont(QStringLiteral("宋体"), 16));
    dc.setPen(Qt::black);
    for (size_t i = 0; i < lines.size(); ++i)
        dc.drawText(QRect(0, int(i) * 16, 192, 16), Qt::AlignLeft | Qt::AlignVCenter, platform::FromGbk(lines[i]));
    dc.restore();
    return true;
}

// ---- Mouse ----------------------------------------------------------------------

void CPaneCtrl::mousePressEvent(QMouseEvent* e)
{
    if (Simulating())
        return;
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(e->position().toPoint());
    else if (e->button() == Qt::RightButton)
        OnRButtonDown();
}

void CPaneCtrl::mouseMoveEvent(QMouseEvent* e)
{
    if (Simulating())
        return;
    // In a move event button() is Qt::NoButton; the held buttons are found in buttons().
    OnMouseMove(e->position().toPoint(), e->buttons() & Qt::LeftButton);
}

void CPaneCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (Simulating())
        return;
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(e->position().toPoint());
}

void CPaneCtrl::OnLButtonDown(const QPoint& point)
{
    // m_rcClient is empty until the first paint, so earlier presses are dropped. A point inside it
    // also means that width and height are at least 1, so Create never divides by a zero scale.
    if (!m_rcClient.contains(point))
        return;
    // Only a press that hits an element sets the press point again.
    m_ptPress = QPoint(-1, -1);
    m_bDragMoved = false;
    for (ElementRef& ref : Document().GetElementList())
        ref.element->m_bSelected = 0;
    m_nDragIndex = -1;

    // The keys after a press reach the canvas through the value/text list.
    m_pView->FocusAfterCanvasPress();

    const float sx = ScaleX(m_rcClient), sy = ScaleY(m_rcClient);
    if (m_nTool == kSelect)
        Select(point);
    else
        Create(point, sx, sy);
    // A tool serves for one press. It is reset only after Create, which reads m_nTool up to its
    // end.
    m_nTool = kSelect;
    update();
}

void CPaneCtrl::Select(const QPoint& point)
{
    ElementList& list = Document().GetElementList();
    // Runs backwards because the last element is drawn on top; the first hit is the one the user
    // sees.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (!ElementCanvasRect(*list[i].element).contains(point))
            continue;
        // The selected element becomes the topmost and the last of the screen.
        ElementRef hit = list[i];
        // hit is a copy, so it outlives the erase. The loop index no longer fits the list after
        // this, which is why the branch ends in a return.
        list.erase(list.begin() + i);
        list.push_back(hit);
        hit.element->m_bSelected = 1;
        // Counted from 1: a hit in a list of five gives 5. OnMouseMove only compares it with -1
        // and finds what to move by m_bSelected.
        m_nDragIndex = int(list.size());
        // The mouse position is in canvas pixels, the element position below in panel pixels.
        // OnMouseMove computes each new place from this start, so rounding does not add up over a
        // long drag.
        m_fPressMouseX = float(point.x());
        m_fPressMouseY = float(point.y());
        m_fPressElemX = float(hit.element->GetPos().x());
        m_fPressElemY = float(hit.element->GetPos().y());
        m_ptPress = point;
        m_pView->ShowElementPage(hit);
        return;
    }
    // Nothing was hit: m_nDragIndex stays -1, so moving the mouse with the button held drags
    // nothing.
    m_pView->ShowOnlyPage(m_pView->m_pScreenPage);
}

void CPaneCtrl::Create(const QPoint& point, float sx, float sy)
{
    // The element gets its defaults, position, size and address before it joins the list; an
    // unknown tool returns with the document untouched.
    ElementRef ref;
    NewAddress address{};
    switch (m_nTool) {
    case kToolLamp: {
        auto e = std::make_shared<CIndicatorLampElement>();
        e->SetLogic(1);
        address = {&e->m_strType, &e->m_strGroup, &e->m_strElement, &e->m_nDataWidth};
        ref = {kIndicatorLamp, e};
        break;
    }
    case kToolFunctionKey: {
        auto e = std::make_shared<CFunctionKeyElement>();
        e->SetKey(0);
        e->SetFunction(1);
        e->SetFunction(0);
        e->SetInverse(false);
        e->SetDoubleSize(0);
        e->SetInvisible(false);
        e->SetCoilAction(0);
        e->m_nParameter = 0; // the jump-inhibit word
        e->SetDataFormat(1);
        address = {&e->m_strType, &e->m_strGroup, &e->m_strElement, &e->m_nDataWidth};
        ref = {kFunctionKey, e};
        break;
    }
    case kToolStaticText: {
        auto e = std::make_shared<CTextElement>(false);
        e->SetText(platform::LoadStringGbk(61358));
        e->SetInverse(false);
        ref = {kText, e};
        break;
    }
    case kToolDynamicText: {
        auto e = std::make_shared<CTextElement>(true);
        e->AddEntry(platform::LoadStringGbk(61359), "0");
        e->SetCurrentEntry(0);
        e->SetInverse(false);
        e->SetHexFormat(false);
        address = {&e->m_strType, &e->m_strGroup, &e->m_strElement, &e->m_nDataWidth};
        ref = {kText, e};
        break;
    }
    case kToolRegister: {
        auto e = std::make_shared<CRegisterElement>();
        e->SetText("12345");
        e->SetDigits(5);
        e->SetDecimals(0);
        e->SetSettable(false);
        e->SetInverse(false);
        e->SetHex(false);
        e->SetSigned(false);
        e->SetPasswordProtected(false);
        e->SetScaling(false);
        e->SetIndent(0);
        address = {&e->m_strType, &e->m_strGroup, &e->m_strElement, &e->m_nDataWidth};
        ref = {kRegister, e};
        break;
    }
    case kToolBarGraph:
    case kToolTrendChart: {
        // Bar graph and trend chart share one class, told apart by the constructor flag.
        auto e = std::make_shared<CChartElement>(m_nTool == kToolTrendChart);
        address = {&e->m_strType, &e->m_strGroup, &e->m_strElement, &e->m_nDataWidth};
        ref = {kChart, e};
        break;
    }
    case kToolPicture:
        ref = {kPicture, std::make_shared<CPictureElement>()};
        break;
    default:
        return;
    }

    // At the right and bottom edges the element is pulled inside the panel.
    const QSize size = ToolSize(m_nTool);
    int px = point.x(), py = point.y();
    // The test is made in panel pixels, the correction in canvas pixels. With sx 5, a register 40
    // wide pressed at x 900 would span 180 to 220, so px becomes 5 * 152 = 760 and the element
    // lands at 152, its right edge at 192.
    if (float(px) / sx + float(size.width()) > 192)
        px = int(sx * float(192 - size.width()));
    if (float(py) / sy + float(size.height()) > 64)
        py = int(sy * float(64 - size.height()));
    CPanelElement& element = *ref.element;
    element.SetPos(int(float(px) / sx), int(float(py) / sy));
    if (m_nTool == kToolPicture)
        ImportPicture(static_cast<CPictureElement&>(element), m_strBitmapFile, size);
    else
        element.SetSize(size.width(), size.height());

    CPropertyDlg* page = m_pView->PageOf(ref);
    CAddressPage* addressPage = m_pView->AddressPageOf(ref);
    if (address.type && addressPage) {
        const bool bitPage = m_nTool == kToolLamp || m_nTool == kToolFunctionKey || m_nTool == kToolDynamicText;
        // The combos are reset before FirstTypeText reads them, so the type is taken from the list
        // for this kind of element.
        addressPage->ResetAddressCombos(bitPage ? 0 : 16);
        const QByteArray type = addressPage->FirstTypeText();
        // The width follows from the type text: 0 for string 61298, 16 for 61299 and 32 for other
        // types. If the first type is empty, the element keeps its own type and width. This has to
        // precede BindToFirstElement, which is given the width.
        if (!type.isEmpty()) {
            *address.type = type;
            *address.width = type == platform::LoadStringGbk(61298) ? 0 : type == platform::LoadStringGbk(61299) ? 16 : 32;
        }
        address.group->clear();
        address.element->clear();
    }
    // Left as placed, the element still names a controller element: the
    // first of the first group of its width.
    if (address.group)
        BindToFirstElement(Document().m_addressTable, *address.width, *address.group, *address.element);
    if (page)
        page->PrepareNewElement();

    ElementList& list = Document().GetElementList();
    list.push_back(ref);
    m_nDragIndex = int(list.size());
    Document().m_bDirty = 1;
    m_pView->ShowElementPage(ref);
    // The dynamic text and register pages apply the device's presets to a
    // new element.
    if (addressPage)
        addressPage->ApplyDevicePreset();
}

void CPaneCtrl::OnMouseMove(const QPoint& point, bool leftButtonDown)
{
    m_ptMouse = point;
    // No drag is running; the repaint lets the tool outline follow the cursor.
    if (m_nDragIndex == -1) {
        update();
        return;
    }
    // OnLButtonUp leaves m_nDragIndex set, so the first move after a release comes through here
    // and ends the drag.
    if (!leftButtonDown) {
        // A drag that ended unseen still counts as a change.
        if (m_bDragMoved)
            Document().m_bDirty = 1;
        m_bDragMoved = false;
        m_nDragIndex = -1;
        return;
    }
    // At least 1, as both are divisors below.
    const int w = std::max(m_rcClient.width(), 1), h = std::max(m_rcClient.height(), 1);
    for (const ElementRef& ref : Document().GetElementList()) {
        if (!ref.element->m_bSelected)
            continue;
        // Amounts to distance * 192 / width plus the start position, cut to a whole pixel. At
        // width 960, a drag of 52 canvas pixels gives 541.67 * 0.0192 = 10.4, so an element that
        // started at 20 goes to 30. The next line does the same with 64 and the height.
        const int x = int(double((float(point.x()) - m_fPressMouseX) * 10000.0f / float(w)) * 0.0192 + m_fPressElemX);
        const int y = int(double((float(point.y()) - m_fPressMouseY) * 10000.0f / float(h)) * 0.0064 + m_fPressElemY);
        // PlaceInPanel stands left of the ||; the other way round, the first recorded move would
        // stop further moves from being carried out.
        m_bDragMoved = PlaceInPanel(*ref.element, x, y) || m_bDragMoved;
        if (CPropertyDlg* page = m_pView->PageOf(ref)) {
            page->SetElement(ref.element.get());
            page->RefreshPosition();
        }
    }
    m_fPressMouseX = std::clamp(m_fPressMouseX, 0.0f, float(w));
    m_fPressMouseY = std::clamp(m_fPressMouseY, 0.0f, float(h));
    update();
}

void CPaneCtrl::OnLButtonUp(const QPoint& point)
{
    // m_ptPress is (-1, -1) unless the press hit an element. m_bDragMoved also catches a drag that
    // returns to its starting point.
    if (m_ptPress != QPoint(-1, -1) && (point != m_ptPress || m_bDragMoved))
        Document().m_bDirty = 1;
    m_bDragMoved = false;
}

bool CPaneCtrl::PlaceInPanel(CPanelElement& element, int x, int y)
{
    const QSize size = element.GetSize();
    // The limit to 0 is applied last and wins: width 40 allows x from 0 to 152, while an element
    // 200 wide has the upper limit -8 and is put at 0.
    x = std::max(0, std::min(x, 192 - size.width()));
    y = std::max(0, std::min(y, 64 - size.height()));
    const bool moved = element.GetPos() != QPoint(x, y);
    element.SetPos(x, y);
    return moved;
}

bool CPaneCtrl::MoveSelection(int dx, int dy)
{
    // Tells whether anything is selected, not whether it moved; an arrow key pressed against the
    // panel's edge therefore still sets m_bDirty in OnKeyDown.
    bool any = false;
    for (const ElementRef& ref : Document().GetElementList()) {
        if (!ref.element->m_bSelected)
            continue;
        any = true;
        const QPoint pos = ref.element->GetPos();
        PlaceInPanel(*ref.element, pos.x() + dx, pos.y() + dy);
        if (CPropertyDlg* page = m_pView->PageOf(ref)) {
            page->SetElement(ref.element.get());
            page->RefreshPosition();
        }
    }
    return any;
}

// ---- Keys -----------------------------------------------------------------------

void CPaneCtrl::OnKeyDown(int key)
{
    // Keys do not pass through the guarded mouse overrides, so the simulation check is repeated
    // here.
    if (Simulating())
        return;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (MoveSelection(dx, dy))
            Document().m_bDirty = 1;
        update();
        break;
    }
    case Qt::Key_Delete:
        DeleteSelection();
        break;
    default:
        break;
    }
}

void CPaneCtrl::DeleteSelection()
{
    CZR24TextDoc& doc = Document();
    // False leaves the shown page and m_bDirty as they are.
    if (!doc.DeleteSelectedElements())
        return;
    update();
    // The page on view may belong to an element just deleted, so the screen's own page takes its
    // place.
    m_pView->ShowOnlyPage(m_pView->m_pScreenPage);
    doc.m_bDirty = 1;
}

void CPaneCtrl::OnRButtonDown()
{
    // A right press drops the chosen tool without creating anything; the repaint removes its
    // outline.
    m_nTool = kSelect;
    update();
}
