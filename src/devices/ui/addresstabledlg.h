#pragma once
#include "devices/addresstablerows.h"
#include "model/addresstable.h"

#include <QByteArray>
#include <QDialog>
#include <QTimer>

class CAddressGridCtrl;
class IDeviceHost;
class QAction;
class QMenuBar;
class QTabBar;

// "地址表": edits a working copy of the device's address table, one tab per
// element group and a grid of the shown group's elements. OK applies it and
// writes the device file when something changed; Save applies it and asks
// before writing; Save As writes it under another device name; Cancel
// discards it.
class CAddressTableDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the working copy of the document's address table.
    explicit CAddressTableDlg(IDeviceHost& host, QWidget* parent = nullptr);
    ~CAddressTableDlg() override;

    // Sets up the dialog, runs it; IDOK or IDCANCEL.
    int DoModal();
    // Columns, tabs, the first group's rows, the menu and the drag timer.
    void OnInitDialog();

    // Commands of the menu, in menu order.
    static constexpr int ID_SAVE = 32828;
    static constexpr int ID_SAVE_AS = 32827;
    static constexpr int ID_NEW_ELEMENT_GROUP = 32821;
    static constexpr int ID_DELETE_ELEMENT_GROUP = 32822;
    static constexpr int ID_NEW_ELEMENT = 32817;
    static constexpr int ID_DELETE_ELEMENT = 32835;

    int m_bModified = 0;
    AddressTable m_editTable; // tab k shows group k
    CAddressGridCtrl* m_grid;
    QTabBar* m_tab;

public slots:
    // A click handed on by the grid (viewport coordinates).
    void OnLButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // A key handed on by the grid; Delete removes the selected elements.
    void OnKeyDown(int key);
    // Before the shown tab changes; false keeps it.
    bool OnSelchangingTab();
    void OnSelchangeTab();
    // The drag's scrolling, every 100 ms.
    void OnTimer();
    // A keystroke of the cell editor: the text goes into the working copy.
    void OnCommitCell(const QByteArray& text, int row);
    void OnNewElement();
    void OnNewElementGroup();
    void OnDeleteElementGroup();
    void OnDeleteElement();
    void OnSave();
    void OnSaveAs();
    void OnOK();
    void OnCancel();
    // Esc and the exit item end the dialog as Cancel does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The index of the shown group, -1 when no tab is selected.
    int ShownGroup() const;
    void FillGrid(int group);
    // Reads the grid back into `group` (none when it is -1).
    void ReadGridInto(int group, ReadBack how);
    // Ends an open cell edit; false when the editor is still open.
    bool EndCellEdit();
    void RebuildTabs();
    void UpdateMenu();
    // Writes the document's device file under `deviceName`; 61234 on failure.
    bool WriteDeviceFile(const QByteArray& deviceName);

    IDeviceHost& m_host;
    QMenuBar* m_menuBar;
    QAction* m_actions[6] = {};
    QTimer m_timer;
};
