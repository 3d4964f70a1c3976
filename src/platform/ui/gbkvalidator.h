#pragma once
#include <QValidator>

class QLineEdit;

namespace platform {

// The rule of every edit whose text is kept as GBK: the edit does not take a
// character that GBK cannot hold, whether typed, pasted or set, so that what
// it shows is what is kept. The rest of a change is taken.
class GbkValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives `edit` the GBK rule.
void TakeGbkOnly(QLineEdit* edit);

} // namespace platform
