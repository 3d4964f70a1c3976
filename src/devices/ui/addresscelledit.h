#pragma once
#include "platform/ui/celledit.h"

#include <QByteArray>

class CAddressGridCtrl;

// The in-place editor over a name or address cell of the address grid. It
// filters what is typed (names the device file reads back; addresses in the
// shown group's format), stores every keystroke at once into the cell and
// reports it to the address-table editor, moves to neighbouring cells with
// Up, Down, PgUp, PgDn and Tab, and refuses to give up a name or address that
// another row of its column holds when the user clicks elsewhere in the grid.
// The keys that change a dialog's tab are not its own: they reach the tabs
// of its window, where there are any.
class CAddressCellEdit : public platform::CellEdit {
    Q_OBJECT
public:
    CAddressCellEdit(CAddressGridCtrl* grid, int row, int column, const QByteArray& initialText);

signals:
    // After each keystroke: the text as typed (GBK) and the row.
    void AddressCellChanged(const QByteArray& text, int row);

protected:
    bool event(QEvent* e) override;
    QString Filter(const QString& typed, const QString& previous) override;
    QString CommitText() const override { return text().trimmed(); }
    void OnArrow(int delta) override;
    void OnPage(int delta) override;
    void OnTab(bool backward) override;
    bool OnFocusLost() override;
    void OnClosed() override;

private:
    // After a change: the cell, the blank rows, the row number, the report.
    void OnTyped();
    // True when another row of the column holds the trimmed text; shows 61389.
    bool RefuseDuplicate();
    // Moves the editing to (row, column) of the grid.
    void MoveTo(int row, int column);

    CAddressGridCtrl* m_pGrid;
};
