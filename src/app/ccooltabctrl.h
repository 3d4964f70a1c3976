#pragma once
#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

// One page of the tab control: its window, caption and optional 16 x 16 icon.
struct CoolTabPage {
    QWidget* m_pWnd = nullptr;
    int m_bOwnsWindow = 0; // 1: deleted with the control
    QString m_strCaption;
    QIcon m_hIcon;
    QRect m_rcTab;

    // Natural tab width: caption extent + 9, + 27 with an icon.
    int GetTabWidth(const QFontMetrics& fm) const;
};

// The caption shown in a tab: while wider than `available`, it loses its last
// two bytes (at most 10 times, never splitting a double-byte character); a
// shortened caption loses two more and gets "...". `width` measures a GBK text.
QByteArray ShortenTabCaption(QByteArray caption, int available, const std::function<int(const QByteArray&)>& width);

// The workspace bar's tab strip: pages shown one at a time, tabs along the
// bottom edge, a 3D frame around the page area.
class CCoolTabCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CCoolTabCtrl(QWidget* parent = nullptr);
    ~CCoolTabCtrl() override;

    // Style's low four bits are the tab style (0 counts as 1); id becomes the object name.
    bool Create(int style, const QRect& rect, QWidget* parent, int id);
    void AddPage(QWidget* window, const QString& caption, int iconId = 0);
    // Client area less 2 pixels left and right and the 23-pixel tab row.
    QRect GetPageRect() const;
    QWidget* GetPageWindow(int index) const;
    void SetActivePage(int index);
    void UpdateTabs();
    void RecalcLayout();
    QSize sizeHint() const override { return QSize(120, 260); }
    QSize minimumSizeHint() const override { return QSize(40, 60); }

    int m_bEraseBackground = 1;
    QFont m_font;
    int m_nActivePage = -1;
    int m_nTabStyle = 2;
    int m_nFrameStyle = 1;
    QList<CoolTabPage*> m_pages;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void DrawFrame(QPainter& p) const;
    void DrawTab(QPainter& p, const CoolTabPage& page, bool active) const;
};
