/*
 * Paints a toolbar button from plain shapes and letters, chosen by command id. ToolbarPicture
 * clears a pixmap, moves the painter's origin and hands the painter to Draw, whose cases paint
 * back to front, later shapes covering earlier ones. Sheet, Panel and Letters leave what they set
 * (pen, brush or font) in the shared painter, and some cases go on with it, so the order of calls
 * matters.
 */
#include "platform/toolbarpictures.h"

#include "platform/fonts.h"
#include "res/commandtable.h"

#include <QPainter>

namespace platform {

namespace {

using namespace res; // the command ids

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kRed(192, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

// A sheet with a folded corner, the base of the file and screen pictures.
void Sheet(QPainter& p, const QColor& fill)
{
    const QPoint pts[] = {{2, 0}, {10, 0}, {13, 3}, {13, 14}, {2, 14}};
    p.setPen(kInk);
    p.setBrush(fill);
    p.drawPolygon(pts, 5);
    // With the outline's slanted edge from (10, 0) to (13, 3), these two lines close the triangle
    // of the fold.
    p.drawLine(10, 0, 10, 3);
    p.drawLine(10, 3, 13, 3);
}

// A small panel screen: dark frame, light display area.
void Panel(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kTeal);
    // An outlined rectangle covers one pixel more than its width and height: 15 by 11 here fills x
    // 0 to 15 and y 2 to 13, the full width of the cell.
    p.drawRect(0, 2, 15, 11);
    p.setBrush(kPaper);
    // Covers x 2 to 13 and y 4 to 11, which leaves a one-pixel teal ring inside the outer frame.
    p.drawRect(2, 4, 11, 7);
}

// Centres the text in the whole cell, over whatever is already there. The pen keeps `colour`
// afterwards, so a case that draws lines next sets its own pen first.
void Letters(QPainter& p, const QString& text, const QColor& colour, int size = 9)
{
    QFont f = PanelFont(QStringLiteral("Arial"), size);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, text);
}

void Draw(QPainter& p, int id)
{
    switch (id) {
    case ID_FILE_NEW:
        Sheet(p, kPaper);
        break;
    case ID_FILE_OPEN: {
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawRect(0, 4, 12, 9);
        const QPoint lid[] = {{0, 13}, {3, 7}, {15, 7}, {12, 13}};
        p.setBrush(QColor(192, 192, 0));
        p.drawPolygon(lid, 4);
        break;
    }
    case ID_FILE_SAVE:
        p.setPen(kInk);
        p.setBrush(kNavy);
        p.drawRect(1, 0, 13, 14);
        p.setBrush(kPaper);
        p.drawRect(3, 0, 9, 6);
        p.setBrush(kGrey);
        p.drawRect(4, 9, 7, 5);
        break;
    case ID_DOWNLOAD: { // an arrow into the panel
        Panel(p);
        const QPoint arrow[] = {{5, 0}, {10, 0}, {10, 5}, {13, 5}, {7, 10}, {2, 5}, {5, 5}};
        // Only the brush changes: the outline uses the black pen that Panel left.
        p.setBrush(kRed);
        p.drawPolygon(arrow, 7);
        break;
    }
    case ID_SIMULATE: { // the panel running: a start mark in its display
        Panel(p);
        const QPoint mark[] = {{5, 5}, {10, 7}, {5, 9}};
        p.setBrush(kRed);
        p.drawPolygon(mark, 3);
        break;
    }
    case ID_TOOL_LAMP:
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawEllipse(2, 1, 11, 11);
        p.drawLine(7, 12, 7, 14);
        break;
    case ID_TOOL_FUNCTION_KEY:
        p.setPen(kInk);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(1, 2, 13, 10);
        p.setPen(kPaper);
        // Both light lines run just inside the frame, which covers x 1 to 14 and y 2 to 12, so the
        // key looks raised.
        p.drawLine(2, 3, 13, 3);
        p.drawLine(2, 3, 2, 11);
        Letters(p, QStringLiteral("F"), kInk);
        break;
    case ID_TOOL_STATIC_TEXT:
        Letters(p, QStringLiteral("A"), kNavy, 13);
        break;
    case ID_TOOL_DYNAMIC_TEXT:
        Letters(p, QStringLiteral("A"), kRed, 13);
        p.setPen(kInk);
        p.drawLine(12, 1, 15, 4);
        p.drawLine(15, 1, 12, 4);
        break;
    case ID_TOOL_REGISTER:
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(0, 3, 15, 8);
        Letters(p, QStringLiteral("123"), kNavy, 8);
        break;
    case ID_TOOL_BAR_GRAPH:
        p.setPen(kInk);
        p.drawLine(0, 14, 15, 14);
        p.setBrush(kNavy);
        // Each bar's y and height add up to 13 (8 + 5, 3 + 10, 6 + 7), so all three stand directly
        // on the axis at y 14.
        p.drawRect(1, 8, 3, 5);
        p.setBrush(kRed);
        p.drawRect(6, 3, 3, 10);
        p.setBrush(kTeal);
        p.drawRect(11, 6, 3, 7);
        break;
    case ID_TOOL_TREND_CHART: {
        p.setPen(kInk);
        p.drawLine(0, 0, 0, 14);
        p.drawLine(0, 14, 15, 14);
        const QPoint line[] = {{1, 11}, {4, 6}, {7, 9}, {10, 3}, {14, 7}};
        p.setPen(kRed);
        // A polyline stays open and unfilled, where a polygon would join the last point to the
        // first.
        p.drawPolyline(line, 5);
        break;
    }
    case ID_TOOL_PICTURE: {
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(0, 1, 15, 13);
        const QPoint hill[] = {{1, 13}, {6, 6}, {9, 10}, {11, 8}, {14, 13}};
        p.setBrush(kTeal);
        p.drawPolygon(hill, 5);
        p.setBrush(kYellow);
        p.drawEllipse(10, 3, 3, 3);
        break;
    }
    case ID_NEW_SCREEN:
        Panel(p);
        Letters(p, QStringLiteral("+"), kRed, 11);
        break;
    case ID_SCREEN_PROPERTIES:
        Panel(p);
        Letters(p, QStringLiteral("i"), kNavy, 9);
        break;
    case ID_COPY_SCREEN:
        p.setPen(kInk);
        p.setBrush(kTeal);
        p.drawRect(0, 0, 10, 8);
        p.drawRect(5, 6, 10, 8);
        break;
    case ID_DELETE_SCREEN:
        Panel(p);
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 5, 11, 10);
        p.drawLine(11, 5, 4, 10);
        break;
    case ID_ALARM_LIST: {
        const QPoint bell[] = {{7, 0}, {12, 5}, {13, 11}, {1, 11}, {2, 5}};
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawPolygon(bell, 5);
        p.drawEllipse(6, 11, 3, 3);
        break;
    }
    case ID_SYSTEM_SETTINGS:
        p.setPen(kInk);
        p.setBrush(kGrey);
        p.drawEllipse(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawEllipse(5, 5, 5, 5);
        break;
    case ID_READ:
        Letters(p, QStringLiteral("R"), kTeal, 12);
        break;
    case ID_GLOBAL_BUTTONS:
        p.setPen(kInk);
        p.setBrush(QColor(192, 192, 192));
        // Each outlined rectangle takes 8 by 7 pixels, so with the next one starting at x 8 or y 8
        // the four meet without a gap.
        p.drawRect(0, 1, 7, 6);
        p.drawRect(8, 1, 7, 6);
        p.drawRect(0, 8, 7, 6);
        p.drawRect(8, 8, 7, 6);
        break;
    case ID_REGISTER_COPY:
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(0, 0, 9, 6);
        p.drawRect(6, 8, 9, 6);
        p.setPen(kRed);
        p.drawLine(4, 7, 4, 11);
        p.drawLine(4, 11, 5, 11);
        break;
    case ID_COMPILE:
        Sheet(p, kPaper);
        Letters(p, QStringLiteral("C"), kNavy, 9);
        break;
    case ID_PRESET_REGISTER:
        Sheet(p, kYellow);
        Letters(p, QStringLiteral("12"), kNavy, 8);
        break;
    case ID_PRESET_DYN_TEXT:
        Sheet(p, kYellow);
        Letters(p, QStringLiteral("A"), kRed, 9);
        break;
    default:
        p.setPen(kGrey);
        // No brush, so the inside of the frame stays transparent.
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 12);
        break;
    }
}

} // namespace

QPixmap ToolbarPicture(int id)
{
    QPixmap pm(kToolbarPictureWidth, kToolbarPictureHeight);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Leaves 1 pixel left and 2 right of the cell (1 + 16 + 2 = 19), 2 above and 3 below it (2 +
    // 15 + 3 = 20).
    p.translate(1, 2); // the drawings below use a 16 x 15 cell
    Draw(p, id);
    return pm;
}

} // namespace platform
