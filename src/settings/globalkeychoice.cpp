/*
 * Builds the list of key codes a new global button may take. Candidates are gathered as panel keys
 * in display order, translated to global codes, and dropped when an existing button holds that
 * code.
 */
#include "settings/globalkeychoice.h"

#include "model/panelkeys.h"

#include <algorithm>

namespace globalkeys {

std::vector<int> OfferedKeys(const std::vector<GlobalButton>& existing, bool hasAlarmRecords)
{
    using namespace panelkeys;
    std::vector<int> elementKeys;
    for (int k = kF1; k <= kF4; ++k)
        elementKeys.push_back(k);
    for (int k = kDigit0; k <= kDigit9; ++k)
        elementKeys.push_back(k);
    for (int k : {kLeft, kRight, kDown, kUp, kSet, kEnt, kPlusMinus, kClr, kEsc})
        elementKeys.push_back(k);
    if (!hasAlarmRecords)
        elementKeys.push_back(kAlm);
    std::vector<int> codes;
    for (int k : elementKeys) {
        const int code = GlobalKeyCode(k);
        // Buttons store global codes, so the comparison comes after the translation.
        const bool used =
            std::any_of(existing.begin(), existing.end(), [code](const GlobalButton& b) { return b.keyCode == code; });
        if (!used)
            codes.push_back(code);
    }
    return codes;
}

} // namespace globalkeys
