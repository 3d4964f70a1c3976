#pragma once
#include <QByteArray>
#include <QDialog>
#include <functional>

class CAlarmListCtrl;
class CZR24TextDoc;
class QLineEdit;
class QRadioButton;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// "报警列表" (template 147): the modeless editor of the project's alarm
// segments. It shows one segment at a time, its group, start element,
// station and port above and its rows in the grid below, and works on the
// grid's working copy; OK stores the copy and rebuilds the download records.
class CAlarmListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAlarmListDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // Called once when OK, Cancel or the close box ends the dialog.
    void SetClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

    void OnInitDialog();
    void OnSelchangeSegment();
    void OnSelchangeStartCoilGroup();
    void OnDropdownStartElement();
    void OnSelchangeStartElement(bool listOpen);
    void OnEditchangeStartElement(const QString& text);
    void OnCloseupStartElement();
    void OnChangeStation();
    void OnRs232();
    void OnRs485();
    void OnOK();
    void OnCancel();

    CAlarmListCtrl* Grid() const { return m_pGrid; }

    platform::EventComboBox* m_startElementBox = nullptr; // 1214
    platform::EventComboBox* m_segmentBox = nullptr;      // 1202
    QLineEdit* m_stationEdit = nullptr;                   // 1061
    platform::TextSpinButton* m_stationSpin = nullptr;    // 1075
    platform::EventComboBox* m_groupBox = nullptr;        // 1097
    QRadioButton* m_rs232 = nullptr;                      // 1200
    QRadioButton* m_rs485 = nullptr;                      // 1018

    QByteArray m_strStation = "1";
    int m_nPort = 0;
    QByteArray m_strTyped;
    int m_bTyped = 0;
    int m_bInitialised = 0;

protected:
    void done(int result) override;

private:
    // The start-element box holds only the current start element's name
    // (empty when the group has no such element).
    void ShowStartElement();
    // Tests start index t for the shown segment and applies it; the box shows
    // the current start element again after a refusal.
    void TryStart(int t);
    // Index of the first element of the shown group named `name`, -1 when none.
    int IndexOfName(const QByteArray& name) const;
    // Station text and port radio from the members.
    void FillControls();
    void SelectGroupEntry(const QByteArray& group);

    CZR24TextDoc& m_doc;
    CAlarmListCtrl* m_pGrid = nullptr;
    std::function<void()> m_closed;
    bool m_bFilling = false;
};
