/*
 * Works out numbers and texts for screen dialogs and sets up two of their widgets. The proposals
 * depend on the order of the screen list, because they look at the last record or at neighbouring
 * records. They are suggestions and do not search the list for a free number.
 */
#include "editor/screendialogs.h"

#include "model/czr24textdoc.h"
#include "model/numbertext.h"
#include "platform/ui/textspinbutton.h"
#include "platform/ui/textwidth.h"

#include <QLineEdit>

namespace screendlg {

int ProposeNewScreenNumber(const std::vector<ScreenRecord>& screens)
{
    // Numbers 5, 9, 3 give 4: the last record counts, not the highest.
    const int next = screens.empty() ? 1 : screens.back().number + 1;
    return next > kMaxNumber ? kMaxNumber : next;
}

int ProposeCopyTarget(const std::vector<ScreenRecord>& screens)
{
    int target = 2;
    // The loop below compares neighbours and has no pair to look at when there is one screen.
    if (screens.size() == 1)
        target = screens.front().number + 1;
    // Later rises overwrite earlier ones: 3, 7, 5 gives 8, while 9, 4 has no rise and leaves 2.
    for (size_t i = 1; i < screens.size(); ++i)
        if (unsigned(screens[i].number) > unsigned(screens[i - 1].number))
            target = screens[i].number + 1;
    return target > kMaxNumber ? kMaxNumber - 1 : target;
}

QByteArray RenumberDescription(const QByteArray& description, const QByteArray& prefix, int oldNumber, int newNumber)
{
    QByteArray rest = description;
    while (!rest.isEmpty() && (rest[0] == ' ' || rest[0] == '\t'))
        rest.remove(0, 1);
    if (!rest.startsWith(prefix))
        return description;
    // With prefix "Screen", "  Screen12" changed from 12 to 15 becomes "Screen15", without the
    // blanks. "Screen 12" stays as typed, because a digit must follow the prefix directly.
    rest = rest.mid(prefix.size());
    if (rest.isEmpty() || rest[0] < '0' || rest[0] > '9' || DecimalTextToInt(rest) != oldNumber)
        return description;
    return prefix + QByteArray::number(newNumber);
}

bool DescriptionFits(const QByteArray& gbk)
{
    return gbk.size() <= kMaxDescriptionBytes;
}

platform::TextSpinButton* MakeSpin(QLineEdit* buddy, const char* id, QWidget* parent)
{
    auto* spin = new platform::TextSpinButton(parent);
    spin->setObjectName(QString::fromLatin1(id));
    spin->SetBuddy(buddy);
    spin->SetRange(1, kMaxNumber);
    spin->SetRepeat(300, 50);
    return spin;
}

// Both sample texts fill the 20-byte limit, as a Chinese character takes two bytes in GBK. Which
// one is wider depends on the font.
void FitDescriptionEdit(QLineEdit* edit)
{
    // Twenty digits, or ten Chinese characters.
    edit->setMinimumWidth(platform::EditWidthFor(
        edit, {QString(kMaxDescriptionBytes, QLatin1Char('0')), QString(kMaxDescriptionBytes / 2, QChar(0x6C49))}));
}

} // namespace screendlg
