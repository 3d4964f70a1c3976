/*
 * Turns clicks and button commands of the pictured panel keys into actions on the simulation.
 * Press hands each key to a handler, which chooses by the shared state: alarm lines shown,
 * password being typed, register being set. A protected register has password mode and m_bEditing
 * set together, so handlers that treat them apart test password mode first. SET picks a register,
 * the digit and arrow keys change its text, and ENT turns that text into bytes and posts the
 * write. Outside these states a key goes to ProcessKey, which runs its binding or holds it until
 * CheckPassword accepts the password.
 */
#include "download/simkeys.h"

#include "download/simkeyprocessor.h"
#include "download/simulation.h"
#include "model/addresstable.h"
#include "model/cregisterelement.h"
#include "model/czr24textdoc.h"
#include "model/panelkeys.h"
#include "platform/message.h"
#include "platform/numberformat.h"

#include <array>
#include <utility>

namespace {
using namespace panelkeys;

// Where each key sits on the panel picture, in the order clicks are tested.
struct KeyPlace {
    int left, right, top, bottom;
    int key;
};
// Areas() looks up each row's key with KeyOf and dereferences the result untested, so a key listed
// here must also be in the key table.
const KeyPlace kPlaces[kKeyCount] = {
    {110, 144, 256, 284, kDigit0},     {110, 144, 299, 327, kDigit0 + 5}, {156, 184, 256, 284, kDigit0 + 1},
    {156, 184, 299, 327, kDigit0 + 6}, {202, 230, 256, 284, kDigit0 + 2}, {202, 230, 299, 327, kDigit0 + 7},
    {249, 277, 256, 284, kDigit0 + 3}, {249, 277, 299, 327, kDigit0 + 8}, {296, 323, 256, 284, kDigit0 + 4},
    {296, 323, 299, 327, kDigit9},     {342, 370, 256, 284, kEsc},        {342, 370, 299, 327, kPlusMinus},
    {389, 417, 256, 284, kClr},        {389, 417, 299, 327, kAlm},        {435, 463, 256, 284, kSet},
    {435, 463, 299, 327, kEnt},        {512, 539, 274, 302, kLeft},       {546, 574, 250, 278, kUp},
    {546, 574, 298, 326, kDown},       {546, 574, 63, 91, kF1},           {546, 574, 104, 132, kF1 + 1},
    {546, 574, 145, 173, kF1 + 2},     {546, 574, 187, 215, kF4},         {580, 608, 274, 302, kRight},
};

// The areas with each key's queued number and command from the key table.
const std::array<PanelKeyArea, 24>& Areas()
{
    // Built once, on the first call, and then shared, so the references and pointers handed out to
    // callers stay valid.
    static const std::array<PanelKeyArea, 24> areas = [] {
        std::array<PanelKeyArea, 24> a {};
        for (int i = 0; i < kKeyCount; ++i) {
            const KeyPlace& p = kPlaces[i];
            const PanelKey& k = *KeyOf(p.key);
            a[size_t(i)] = {p.left, p.right, p.top, p.bottom, k.simQueued, k.simCommand, p.key};
        }
        return a;
    }();
    return areas;
}

// A value of digits read from `text`: '0'-'9' in `base`, 'a'-'f' and 'A'-'F'
// as hexadecimal digits, other characters skipped. Saturates far above the
// 32-bit range, so that a long text stays out of range.
uint64_t DigitValue(const QByteArray& text, int base)
{
    uint64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            continue;
        // Capping after each digit keeps the arithmetic small: v is at most 2^40, so the next
        // product stays below 2^45 and cannot wrap.
        v = std::min<uint64_t>(v * uint64_t(base) + uint64_t(d), uint64_t(1) << 40);
    }
    return v;
}

// The number a decimal display text shows, times 10 to the `decimals`; false
// when it is not a whole number then.
bool ShownValue(const QByteArray& text, int decimals, int64_t& value)
{
    int64_t v = 0;
    // -1 means no point seen yet; from the point on this counts the digits behind it.
    int fraction = -1;
    bool negative = false;
    for (char c : text) {
        if (c == '-')
            negative = true;
        else if (c == '.')
            fraction = 0;
        else if (c >= '0' && c <= '9') {
            v = std::min<int64_t>(v * 10 + (c - '0'), int64_t(1) << 40);
            if (fraction >= 0)
                ++fraction;
        }
    }
    // Fills up missing decimals. "12.5" with two decimals has v = 125 and one fraction digit, so
    // one more factor of ten gives 1250; "12" starts from 0 and becomes 1200.
    for (int i = std::max(fraction, 0); i < decimals; ++i)
        v = std::min<int64_t>(v * 10, int64_t(1) << 40);
    // More fraction digits than the register keeps cannot be stored, so "12.5" with no decimals is
    // refused.
    if (fraction > decimals)
        return false;
    value = negative ? -v : v;
    return true;
}

void PutWord(unsigned char* out, uint32_t word)
{
    // Only the low 16 bits are used, so a negative value goes out in two's complement: -2 becomes
    // FF FE.
    out[0] = uint8_t(word >> 8);
    out[1] = uint8_t(word);
}
} // namespace

const std::array<PanelKeyArea, 24>& PanelKeyAreas()
{
    return Areas();
}

const PanelKeyArea* PanelKeyAt(const QPoint& p)
{
    // The comparisons are strict: for the first area, from 110 to 144, x = 111 and x = 143 can
    // hit, x = 110 cannot.
    for (const PanelKeyArea& a : Areas())
        if (p.x() > a.left && p.x() < a.right && p.y() > a.top && p.y() < a.bottom)
            return &a;
    return nullptr;
}

int KeyOfCommand(int command)
{
    return ElementKeyOfSimCommand(command);
}

int CommandOfQueuedKey(int queued)
{
    return SimCommandOfQueued(queued);
}

// Works from the text on display. `data` and `count` are written only together with kWrite, so the
// caller must not use them after another result. A combination of width and register count that
// neither branch names gives kNothing.
RegisterWrite RegisterWriteData(const CRegisterElement& reg, bool highWordFirst, unsigned char data[4], int& count)
{
    const QByteArray text = reg.GetText();
    const bool clamp = reg.IsClampToRange();
    if (reg.m_nDataWidth == 16 && reg.m_nRegisterCount == 1) {
        int64_t v;
        if (reg.IsHex()) {
            v = int64_t(DigitValue(text, 16) % 65536);
        } else {
            const platform::NumberFormat f = reg.IsSigned() ? platform::kSignedNumber : platform::kUnsignedNumber;
            // The limits of the number type come first, then the register's own limits if it
            // clamps. Both apply to the raw value: with one decimal, "-12.5" is compared as -125.
            if (!ShownValue(text, reg.m_nDecimals, v) || v < platform::NumberMin(f, 16) ||
                v > platform::NumberMax(f, 16))
                return RegisterWrite::kOutOfRange;
            if (clamp && (v < reg.m_nRawLower || v > reg.m_nRawUpper))
                return RegisterWrite::kOutOfRange;
        }
        PutWord(data, uint32_t(v));
        count = 1;
        return RegisterWrite::kWrite;
    }
    if ((reg.m_nDataWidth == 16 && reg.m_nRegisterCount == 2) ||
        (reg.m_nDataWidth == 32 && reg.m_nRegisterCount == 1)) {
        // DigitValue skips the sign and the point, so the sign has to be taken from the first
        // character; "-12.50" leaves the digits 1250.
        const bool negative = text.startsWith('-');
        const uint64_t digits = DigitValue(text, reg.IsHex() ? 16 : 10);
        uint32_t v;
        if (reg.IsHex()) {
            v = uint32_t(digits);
        } else if (reg.IsSigned()) {
            // The magnitude is tested before the sign is applied, and a negative one may be larger
            // by one, since 32 bits reach from -2147483648 to 2147483647.
            if (digits > (negative ? 2147483648u : 2147483647u))
                return RegisterWrite::kOutOfRange;
            const int64_t s = negative ? -int64_t(digits) : int64_t(digits);
            if (clamp && (s < reg.m_nRawLower || s > reg.m_nRawUpper))
                return RegisterWrite::kOutOfRange;
            v = uint32_t(s);
        } else {
            if (digits > 4294967295u)
                return RegisterWrite::kOutOfRange;
            v = uint32_t(digits);
        }
        // Signed values were compared as signed numbers above. Here the limits count as unsigned
        // 32-bit numbers, so a limit held as -1 means 4294967295.
        if (clamp && !reg.IsSigned() && (v < uint32_t(reg.m_nRawLower) || v > uint32_t(reg.m_nRawUpper)))
            return RegisterWrite::kOutOfRange;
        // 0x12345678 goes out as 12 34 56 78 with the high word first, otherwise as 56 78 12 34.
        PutWord(data, highWordFirst ? v >> 16 : v & 0xFFFF);
        PutWord(data + 2, highWordFirst ? v & 0xFFFF : v >> 16);
        count = 2;
        return RegisterWrite::kWrite;
    }
    return RegisterWrite::kNothing;
}

bool PasswordGrants(const std::vector<UserPassword>& users, int typed, int levelIndex)
{
    for (const UserPassword& user : users) {
        // The panel can type digits only, so an empty password or one with other characters must
        // not match. Without this test toInt would turn such a text into 0.
        bool digits = !user.password.isEmpty();
        for (char c : user.password)
            digits = digits && c >= '0' && c <= '9';
        if (digits && user.password.toInt() == typed && user.level >= levelIndex + 1)
            return true;
    }
    return false;
}

CSimulatorKeys::CSimulatorKeys(CSimulation& sim) : m_sim(sim) {}

CRegisterElement* CSimulatorKeys::EditedRegister() const
{
    // Null when m_edited is empty and also when it holds an element that is not a register.
    return dynamic_cast<CRegisterElement*>(m_edited.get());
}

// Clears this object's state only; the password mode and the digit count belong to m_sim and are
// not touched here.
void CSimulatorKeys::Reset()
{
    m_edited.reset();
    m_pendingBinding.reset();
    m_bEditing = 0;
    m_nResumeIndex = 0;
    m_nPasswordValue = 0;
}

// UpDown and Alarm carry out their own default action only on 0, so returning 1 for a missing
// screen keeps them from acting.
int CSimulatorKeys::ProcessKey(int key)
{
    KeyBinding binding;
    switch (FindKeyBinding(m_sim.Document(), key, binding)) {
    case KeyLookup::kNoScreen:
        return 1;
    case KeyLookup::kUnbound:
        return 0;
    case KeyLookup::kBound:
        break;
    }
    // A protected binding is only copied here. CheckPassword takes it out on ENT; SET, ESC or a
    // function key drops it.
    if (!binding.passwordProtected) {
        RunBinding(m_sim, binding);
        return 1;
    }
    // The password mode of a register, with no register being set.
    m_pendingBinding = binding;
    m_edited.reset();
    m_sim.m_bPasswordMode = 1;
    m_sim.m_nPasswordDigits = 0;
    m_nPasswordValue = 0;
    Repaint();
    return 1;
}

void CSimulatorKeys::OnCommand(int command)
{
    const int key = KeyOfCommand(command);
    if (key >= 0)
        Press(key);
}

void CSimulatorKeys::Press(int key)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (beep)
        beep();
    // Digits and function keys are taken as unbroken runs of key numbers, so kDigit0 + 7 calls
    // Digit(7).
    if (key >= kDigit0 && key <= kDigit9)
        Digit(key - kDigit0);
    else if (key >= kF1 && key <= kF4)
        Function(key);
    else
        switch (key) {
        case kLeft:
            LeftRight(true);
            break;
        case kRight:
            LeftRight(false);
            break;
        case kUp:
            UpDown(true);
            break;
        case kDown:
            UpDown(false);
            break;
        case kEsc:
            Escape();
            break;
        case kSet:
            Set();
            break;
        case kEnt:
            Enter();
            break;
        case kAlm:
            Alarm();
            break;
        case kPlusMinus:
            PlusMinus();
            break;
        case kClr:
            Clear();
            break;
        default:
            break;
        }
}

void CSimulatorKeys::Repaint()
{
    if (m_sim.repaint)
        m_sim.repaint();
}

// Leaves m_edited in place, as m_bEditing alone says that an edit is running. m_nResumeIndex is
// kept too, so the next SET goes on behind this register.
void CSimulatorKeys::EndEdit()
{
    m_bEditing = 0;
    if (CRegisterElement* reg = EditedRegister()) {
        reg->m_bEditing = 0;
        reg->m_nCursor = 0;
    }
}

// Set calls this at once for an open register, CheckPassword for a protected one, so protected
// digits are cleared only after the password is accepted.
void CSimulatorKeys::BeginRegisterEdit()
{
    if (CRegisterElement* reg = EditedRegister()) {
        reg->m_bEditing = 1;
        reg->ClearDigits();
        reg->m_nCursor = 0;
    }
}

void CSimulatorKeys::Digit(int digit)
{
    if (m_sim.m_bAlarmShown)
        return;
    if (m_sim.m_bPasswordMode) {
        // A fifth digit is ignored, which keeps the value at 9999 or below. Typing 4 and then 2
        // gives 4 * 10 + 2 = 42.
        if (m_sim.m_nPasswordDigits < 4) {
            ++m_sim.m_nPasswordDigits;
            m_nPasswordValue = m_nPasswordValue * 10 + digit;
            Repaint();
        }
        return;
    }
    if (m_bEditing) {
        if (CRegisterElement* reg = EditedRegister())
            reg->TypeDigit(char('0' + digit));
        Repaint();
        return;
    }
    ProcessKey(kDigit0 + digit);
}

void CSimulatorKeys::Clear()
{
    if (m_sim.m_bAlarmShown)
        return;
    if (m_sim.m_bPasswordMode) {
        if (m_sim.m_nPasswordDigits > 0) {
            // Value and count must shrink together: 123 with three digits becomes 12 with two.
            // Leading zeros are visible in the count only.
            m_nPasswordValue /= 10;
            --m_sim.m_nPasswordDigits;
        }
    } else if (m_bEditing) {
        if (CRegisterElement* reg = EditedRegister()) {
            reg->m_nCursor = 0;
            reg->ClearDigits();
        }
    } else {
        ProcessKey(kClr);
    }
    Repaint();
}

void CSimulatorKeys::LeftRight(bool left)
{
    if (m_sim.m_bAlarmShown)
        return;
    if (m_sim.m_bPasswordMode) {
    } else if (m_bEditing) {
        if (CRegisterElement* reg = EditedRegister())
            left ? reg->MoveCursorLeft() : reg->MoveCursorRight();
    } else {
        ProcessKey(left ? kLeft : kRight);
    }
    Repaint();
}

void CSimulatorKeys::PlusMinus()
{
    if (m_sim.m_bAlarmShown)
        return;
    if (m_sim.m_bPasswordMode || m_bEditing) {
        if (CRegisterElement* reg = EditedRegister())
            reg->ToggleSign();
    } else {
        ProcessKey(kPlusMinus);
    }
    Repaint();
}

void CSimulatorKeys::UpDown(bool up)
{
    CZR24TextDoc& doc = m_sim.Document();
    const ScreenRecord* screen = doc.FindScreen(doc.m_nCurrentScreen);
    if (!screen)
        return;
    if (m_sim.m_bAlarmShown) {
        const int lines = int(m_sim.AlarmLines().size());
        // Scrolls by whole pages and stops at the ends: down needs a line beyond the current page,
        // up needs a full page above it.
        int& row = m_sim.m_nAlarmScrollRow;
        if (!up && lines > row + CSimulation::kAlarmPage)
            row += CSimulation::kAlarmPage;
        else if (up && row - CSimulation::kAlarmPage >= 0)
            row -= CSimulation::kAlarmPage;
    } else if (m_sim.m_bPasswordMode || m_bEditing) {
        if (CRegisterElement* reg = EditedRegister())
            up ? reg->DigitUp() : reg->DigitDown();
    } else if (ProcessKey(up ? kUp : kDown) == 0) {
        if (!m_sim.ChangeScreen(up ? screen->upScreen : screen->downScreen))
            return; // the message was shown; no repaint
    }
    Repaint();
}

void CSimulatorKeys::Enter()
{
    if (m_sim.m_bAlarmShown)
        return;
    if (m_sim.m_bPasswordMode) {
        CheckPassword();
        Repaint();
    } else if (m_bEditing) {
        WriteValue();
    } else {
        ProcessKey(kEnt);
        Repaint();
    }
}

// Password mode ends whatever the outcome, so after a wrong password the key or SET has to be
// pressed again. The state is cleared before RunBinding, so that the binding runs outside password
// mode.
void CSimulatorKeys::CheckPassword()
{
    const std::vector<UserPassword>& users = m_sim.Document().m_userPasswords;
    const int typed = m_nPasswordValue;
    m_sim.m_bPasswordMode = 0;
    m_sim.m_nPasswordDigits = 0;
    m_nPasswordValue = 0;
    // Set turns m_bEditing on before it asks for a register's password, so without it the password
    // belongs to a binding.
    if (!m_bEditing) {
        // A protected binding's password: nothing is written without it.
        const std::optional<KeyBinding> binding = std::exchange(m_pendingBinding, std::nullopt);
        if (binding && PasswordGrants(users, typed, binding->passwordLevel))
            RunBinding(m_sim, *binding);
        else
            platform::ShowMessage(61244);
        return;
    }
    const CRegisterElement* reg = EditedRegister();
    if (reg && PasswordGrants(users, typed, reg->m_nUserLevel)) {
        BeginRegisterEdit();
    } else {
        platform::ShowMessage(61244);
        EndEdit();
    }
}

// An out-of-range value or a request that cannot be built returns with the edit still open, so the
// digits can be corrected. Otherwise the edit ends, even when nothing is written because the
// register has no address.
void CSimulatorKeys::WriteValue()
{
    CRegisterElement* reg = EditedRegister();
    CZR24TextDoc& doc = m_sim.Document();
    const int address = reg ? AddressOfElement(doc.m_addressTable, reg->m_strGroup, reg->m_strElement) : -1;
    std::array<unsigned char, 4> data{};
    int count = 0;
    const RegisterWrite what =
        address < 0 ? RegisterWrite::kNothing : RegisterWriteData(*reg, doc.m_bHighWordFirst != 0, data.data(), count);
    if (what == RegisterWrite::kOutOfRange)
        return;
    if (what == RegisterWrite::kWrite) {
        // Built here and captured by copy below, since the job can outlive this call.
        SimRequest request;
        if (!BuildWriteRegisterRequest(m_sim.Plugin(), m_sim.Context(), reg->GetStation(), address, data.data(), count,
                                       request)) {
            platform::ShowMessage(61245);
            return;
        }
        // The reply is not examined: the next poll shows what the controller holds.
        m_sim.PostJob([request](CSimLink& link) { link.Exchange(request); });
    }
    EndEdit();
    Repaint();
}

// Steps round the settable registers of the screen. With such registers at 1 and 3 of five
// elements, successive presses find 1, 3 and 1 again, while the resume index goes from 0 to 2, 4
// and 2.
void CSimulatorKeys::Set()
{
    if (m_sim.m_bAlarmShown)
        return;
    CZR24TextDoc& doc = m_sim.Document();
    const ScreenRecord* screen = doc.FindScreen(doc.m_nCurrentScreen);
    if (!screen)
        return;
    const bool wasEditing = m_bEditing != 0;
    // The register left behind is not written; only ENT leads to WriteValue.
    if (wasEditing) {
        if (CRegisterElement* reg = EditedRegister()) {
            reg->m_bEditing = 0;
            reg->m_nCursor = 0;
        }
    }
    // Also leaves a binding's password unfinished.
    m_sim.m_bPasswordMode = 0;
    m_pendingBinding.reset();
    const ElementList& list = screen->elements;
    const int n = int(list.size());
    // An index kept from a screen with more elements could lie past the end of this list.
    const int resume = std::clamp(m_nResumeIndex, 0, n);
    auto settable = [&](int j) {
        const auto* reg = list[size_t(j)].type == kRegister
                              ? dynamic_cast<const CRegisterElement*>(list[size_t(j)].element.get())
                              : nullptr;
        return reg && reg->IsSettable();
    };
    int found = -1;
    for (int j = resume; j < n && found < 0; ++j)
        if (settable(j))
            found = j;
    // The second pass takes the elements before `resume`, so a lone settable register is found
    // again.
    const int wrapEnd = wasEditing ? std::min(resume + 1, n) : resume;
    for (int j = 0; j < wrapEnd && found < 0; ++j)
        if (settable(j))
            found = j;
    if (found >= 0) {
        // Sharing ownership keeps the register alive during the edit, even if the screen's list
        // lets go of it.
        m_edited = list[size_t(found)].element;
        m_bEditing = 1;
        m_nResumeIndex = found + 1;
        // The cast cannot give null here, because settable() has just accepted the same element.
        if (EditedRegister()->IsPasswordProtected()) {
            m_sim.m_bPasswordMode = 1;
            m_sim.m_nPasswordDigits = 0;
            m_nPasswordValue = 0;
        } else {
            BeginRegisterEdit();
        }
    }
    Repaint();
}

void CSimulatorKeys::Alarm()
{
    // Password entry blocks ALM, while an edit is simply dropped. Once the lines show, neither
    // test applies, and it is ESC that closes them.
    if (!m_sim.m_bAlarmShown) {
        if (m_sim.m_bPasswordMode)
            return;
        if (m_bEditing)
            EndEdit();
    }
    // The alarm lines are the default action, used only when the screen binds nothing to ALM.
    if (ProcessKey(kAlm) == 0)
        m_sim.m_bAlarmShown = 1;
    m_bEditing = 0;
    // Makes the next SET start from the screen's first element.
    m_nResumeIndex = 0;
    Repaint();
}

// Closes the alarm lines and then goes on like a function key, so the same press also cancels a
// password or an edit, or runs the binding of ESC.
void CSimulatorKeys::Escape()
{
    m_sim.m_bAlarmShown = 0;
    Function(kEsc);
}

// During password entry or an edit the press only cancels, and the key's own binding needs another
// press. Unlike the digits, these keys also work while the alarm lines show.
void CSimulatorKeys::Function(int key)
{
    if (m_sim.m_bPasswordMode) {
        m_sim.m_bPasswordMode = 0;
        m_pendingBinding.reset();
        if (m_bEditing)
            EndEdit();
    } else if (m_bEditing) {
        EndEdit();
    } else {
        ProcessKey(key);
    }
    Repaint();
}
