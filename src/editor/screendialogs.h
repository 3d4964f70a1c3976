#pragma once
// What the three screen dialogs decide, apart from their widgets.
#include <QByteArray>
#include <vector>

class QLineEdit;
class QWidget;
struct ScreenRecord;
namespace platform {
class TextSpinButton;
}

namespace screendlg {

constexpr int kMaxNumber = 65535;
constexpr int kMaxDescriptionBytes = 20; // 10 Chinese characters or 20 others

// The new-screen dialog's number: the last record's number + 1 (the list is in
// creation order), at most 65535.
int ProposeNewScreenNumber(const std::vector<ScreenRecord>& screens);
// The copy dialog's target: one above the last record that is greater than
// the record before it; one above the only screen; else 2. Never above 65535
// (65534 then).
int ProposeCopyTarget(const std::vector<ScreenRecord>& screens);
// A description still of the form prefix + number (blanks before it allowed,
// anything after the number's digits too) follows a number change from
// `oldNumber` to `newNumber`; any other description stays as typed.
QByteArray RenumberDescription(const QByteArray& description, const QByteArray& prefix, int oldNumber, int newNumber);
// The description fits the screen record's limit (GBK bytes).
bool DescriptionFits(const QByteArray& gbk);
// The up-down arrows of a screen number edit, named `id`: decimal, 1 to 65535.
platform::TextSpinButton* MakeSpin(QLineEdit* buddy, const char* id, QWidget* parent);
// Makes a description edit at least as wide as its longest description.
void FitDescriptionEdit(QLineEdit* edit);

} // namespace screendlg
