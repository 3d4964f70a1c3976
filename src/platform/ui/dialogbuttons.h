#pragma once

class QBoxLayout;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace platform {

// The closing buttons of a dialog: "确定" (object name "1", the default
// button) and "取消" ("2"). The caller connects them.
struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Makes the two buttons as children of `parent`; the caller places them.
DialogButtons NewOkCancel(QWidget* parent);
// Makes them and appends them to `layout` in a row of their own, right-aligned.
DialogButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout);
// The same two buttons as the standard Ok and Cancel of a button box, whose
// accepted and rejected signals the caller connects.
QDialogButtonBox* NewOkCancelBox(QWidget* parent);

} // namespace platform
