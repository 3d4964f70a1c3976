#pragma once
#include <QDialog>

class IEditorContext;
namespace platform {
class TextSpinButton;
}
class QLabel;
class QLineEdit;

// "复制画面" (template 159): collects the target number of a copy of the
// current screen; the copy itself is its caller's.
class CCopyScreenDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog works on the editor's document, a child of its main window.
    explicit CCopyScreenDlg(IEditorContext& editor);

    // The source (the current screen) and the proposed target (OnInitDialog).
    void OnInitDialog();
    // Controls to members with the range check 1-65535 (save), or back.
    bool UpdateData(bool save);
    // EN_CHANGE of the target: a value out of range is put back.
    void OnChangeTargetNumber();
    void OnOK();

    platform::TextSpinButton* m_spin = nullptr;
    QString m_strSource = QStringLiteral("1");
    int m_nTarget = 2;
    int m_bArmed = 0;

private:
    IEditorContext& m_editor;
    QLabel* m_source = nullptr;
    QLineEdit* m_editTarget = nullptr;
    bool m_bExchanging = false;
};
