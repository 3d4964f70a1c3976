#pragma once
#include <QDialog>

class QLineEdit;

// "PAGE SET" (template 143): the range of pages the page download sends.
// It opens on the range last used; OK stores the range back, Cancel changes
// nothing.
class CPageRangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kMaxPage = 255;

    // `startPage` and `endPage` are the owner's range, read now and written by OK.
    CPageRangeDlg(int& startPage, int& endPage, QWidget* parent = nullptr);

    // Reads the fields, the end page first; a value outside 0 to 255 shows the
    // range prompt and keeps the dialog open.
    void OnOK();

    QLineEdit* m_startEdit = nullptr; // 1057
    QLineEdit* m_endEdit = nullptr;   // 1058

    unsigned m_nEndPage;
    unsigned m_nStartPage;

private:
    // Reads one field; on failure the field takes the focus.
    bool ReadPage(QLineEdit* edit, unsigned& value);

    int& m_startPage;
    int& m_endPage;
};
