#pragma once
#include <QDialog>

class QLineEdit;

// "Ping Set" (template 168): a station address of one byte, typed in
// hexadecimal, stored as the owner's ping station.
class CPingSetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 4;

    // `pingStation` is written by a successful OK.
    explicit CPingSetDlg(int& pingStation, QWidget* parent = nullptr);

    // Upper-cases the text; a character that is no hexadecimal digit shows
    // 61229, a value of 256 or more keeps the dialog open silently; otherwise
    // the value (0 for an empty text) is stored and the dialog ends.
    void OnOK();

    QLineEdit* m_addressEdit = nullptr; // 1143
    QString m_strAddress;

private:
    int& m_pingStation;
};
