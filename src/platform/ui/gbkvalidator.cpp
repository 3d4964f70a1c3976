/*
 * Cleans an edit's text in place and answers Acceptable, so a change is trimmed, not refused.
 */
#include "platform/ui/gbkvalidator.h"

#include "platform/gbk.h"

#include <QLineEdit>

namespace platform {

QValidator::State GbkValidator::validate(QString& input, int& pos) const
{
    const QString kept = KeptInGbk(input);
    if (kept != input) {
        // The caret stays after what it followed.
        pos = int(KeptInGbk(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}

void TakeGbkOnly(QLineEdit* edit)
{
    // The edit is the parent because setValidator takes no ownership.
    edit->setValidator(new GbkValidator(edit));
}

} // namespace platform
