#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The modeless progress window of a project save, a project load and the
// download (template 204): a title, one line of text (1191) and a smooth
// progress bar (1186) whose range starts as 0 to 15.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Builds the controls; false when the window cannot be made.
    bool Create();

    QLabel* m_textLine = nullptr;
    QProgressBar* m_progressBar = nullptr;
};
