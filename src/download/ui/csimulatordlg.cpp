/*
 * Shows the panel's front and turns mouse clicks on its keys into commands. The front is drawn
 * once into a shared image, and paintEvent lays the current F1 face over it. A click is either
 * posted to this widget's event queue or, while alarms show, left in the simulation's queued key;
 * commands end in OnCommand, which passes them to the key handler.
 */
#include "download/ui/csimulatordlg.h"

#include "download/simulation.h"
#include "platform/fonts.h"
#include "platform/ui/namedcontrol.h"
#include "platform/panelpictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
// The pressed and released look of F1: its key face, inverse when pressed,
// in the area (531, 60) 58 x 35.
const QRect kF1Area(531, 60, 58, 35);

// The 28 buttons with their captions; 1153 to 1156 carry no key.
struct ButtonDef {
    int id;
    const char* caption;
};
const ButtonDef kButtons[] = {
    {1001, "<----"},   {1002, "---->"},   {1141, "↑"},       {1142, "↓"},       {1143, "ESC"}, {1144, "SET"},
    {1003, "ENT"},     {1004, "ALM"},     {1145, "0"},       {1146, "1"},       {1147, "2"},   {1148, "3"},
    {1005, "4"},       {1006, "5"},       {1149, "6"},       {1150, "7"},       {1151, "8"},   {1152, "9"},
    {1007, "+/-"},     {1008, "CLR"},     {1269, "F1"},      {1270, "F2"},      {1271, "F3"},  {1272, "F4"},
    {1153, "Button3"}, {1154, "Button4"}, {1155, "Button5"}, {1156, "Button6"},
};

QImage DrawPanelPicture()
{
    QImage image(CSimulatorDlg::kPictureWidth, CSimulatorDlg::kPictureHeight, QImage::Format_RGB32);
    image.fill(QColor(214, 211, 206));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The housing and its bezel.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(176, 180, 186));
    // The size less 17 leaves equal margins: from x = 8, a width of 649 puts the right outline at
    // 657, with 8 pixels free on both sides of the 666.
    p.drawRoundedRect(QRect(8, 8, CSimulatorDlg::kPictureWidth - 17, CSimulatorDlg::kPictureHeight - 17), 12, 12);
    p.setBrush(QColor(96, 100, 108));
    const QRect display = CSimulatorDlg::DisplayRect();
    p.drawRect(display.adjusted(-14, -14, 14, 14));
    p.setBrush(QColor(200, 220, 170));
    // A pen outline falls one pixel beyond the rectangle's right and bottom, so 2 on one side and
    // 1 on the other give an even border.
    p.drawRect(display.adjusted(-2, -2, 1, 1));
    // The model name above the display.
    p.setPen(QColor(32, 32, 32));
    QFont font = platform::PanelFont(QStringLiteral("Courier New"), 16);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(display.left(), 24, display.width(), 30), Qt::AlignCenter, QStringLiteral("VX4600"));
    // Every key's face in its area of the key table.
    for (const PanelKeyArea& a : PanelKeyAreas()) {
        // Right and bottom in the key table are inclusive, hence the + 1: left 10 and right 19
        // make 10 pixels.
        const QRect area(a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1);
        const QImage face = platform::LoadPicture(platform::KeyPictureId(a.key, platform::kKeyNormal));
        p.drawImage(area.topLeft(), platform::StretchPicture(face, area.width(), area.height()));
    }
    return image;
}
} // namespace

const QImage& CSimulatorDlg::PanelPicture()
{
    // Drawn on the first call, not at program start, because drawing text needs the application
    // object.
    static const QImage picture = DrawPanelPicture();
    return picture;
}

CSimulatorDlg::CSimulatorDlg(CSimulation& sim, QWidget* parent)
    : QWidget(parent), m_sim(sim), m_keys(std::make_unique<CSimulatorKeys>(sim))
{
    setObjectName(QStringLiteral("166"));
    m_keys->beep = [] { QApplication::beep(); };
    for (const ButtonDef& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        platform::Named(button, b.id);
        // Hidden explicitly, so that showing the dialog does not bring the buttons up with it;
        // their clicked signal still leads to OnCommand.
        button->setVisible(false);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    hide();
}

CSimulatorDlg::~CSimulatorDlg() = default;

void CSimulatorDlg::OnCommand(int command)
{
    m_keys->OnCommand(command);
}

void CSimulatorDlg::PostCommand(int command)
{
    // Queued, so the mouse handler returns before the command runs. With this widget as context, a
    // pending call is dropped if the dialog is destroyed.
    QMetaObject::invokeMethod(
        this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
}

void CSimulatorDlg::OnLButtonDown(const QPoint& point)
{
    const PanelKeyArea* a = PanelKeyAt(point);
    if (!a)
        return;
    // There is one queue slot: a second click before the poller takes the key replaces the first.
    if (m_sim.m_bAlarmShown)
        m_sim.m_nQueuedKey = a->queued;
    else
        PostCommand(a->command);
    if (a->command == 1269) {
        m_bF1Pressed = true;
        update(kF1Area);
    }
}

void CSimulatorDlg::OnLButtonUp(const QPoint&)
{
    // Qt sends the release to the widget that got the press, even outside it, so F1 is released
    // wherever the button comes up.
    m_bF1Pressed = false;
    update(kF1Area);
}

void CSimulatorDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 211, 206));
    p.drawImage(0, 0, PanelPicture());
    const QImage face = platform::LoadPicture(platform::KeyPictureId(20, m_bF1Pressed ? platform::kKeyInverse : platform::kKeyNormal));
    // The centre of kF1Area must lie within F1's entry in the key table; move one and the other
    // has to follow.
    const PanelKeyArea& f1 = *PanelKeyAt(kF1Area.center());
    // The shared picture already holds the normal F1 face, so the housing colour covers it before
    // the current face is drawn.
    p.fillRect(kF1Area, QColor(176, 180, 186));
    p.drawImage(QPoint(f1.left, f1.top), platform::StretchPicture(face, f1.right - f1.left + 1, f1.bottom - f1.top + 1));
}

void CSimulatorDlg::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(e->position().toPoint());
}

void CSimulatorDlg::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(e->position().toPoint());
}

void CSimulatorDlg::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt reports the second press of a fast pair as a double click; treating it as a press keeps
    // quick repeated key strokes from being lost.
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(e->position().toPoint());
}
