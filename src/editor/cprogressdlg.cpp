/*
 * Builds a small progress window in two steps: the constructor leaves both control pointers null,
 * so Create must run before a caller writes to the text line or moves the bar.
 */
#include "editor/cprogressdlg.h"

#include <QLabel>
#include <QProgressBar>

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {}

bool CProgressDlg::Create()
{
    // 153 x 25 dialog units of the 9-point dialog font: about 230 x 41 pixels at 96 dpi.
    setObjectName(QStringLiteral("204"));
    setWindowTitle(QString());
    setModal(false);
    setFixedSize(230, 41);
    m_textLine = new QLabel(this);
    m_textLine->setObjectName(QStringLiteral("1191"));
    m_textLine->setGeometry(6, 3, 218, 13);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("1186"));
    m_progressBar->setGeometry(0, 20, 230, 18);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 15);
    return true;
}
