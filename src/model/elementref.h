#pragma once
#include <memory>
#include <vector>

class CPanelElement;

// Element type codes.
enum ElementType {
    kFunctionKey = 0,
    kIndicatorLamp = 1,
    kRegister = 2,
    kText = 3,
    kChart = 4,
    kPicture = 5,
};

// One entry of an element list. The working list and the current screen share
// their element objects; shared ownership releases each object exactly once.
struct ElementRef {
    int type = 0;
    std::shared_ptr<CPanelElement> element;
};

using ElementList = std::vector<ElementRef>;
