#pragma once
#include "platform/ui/namewidth.h"

namespace platform {

class EventComboBox;

// Makes `box` a box of names and gives it `choices`, the names it may list
// in its window besides its entries (the elements of every group it may be
// given, every group of its kind): it asks, as its size hint, to be as wide
// as the widest of its entries and these, so that a name picked later reads
// whole where the window has room, and may be given as little as a name of
// kNameChars characters, a longer name then shown cut; a hover over a cut
// name shows its whole text, over a whole one none; its drop-down list is as
// wide as its widest entry within the screen. Called again, it gives the box
// the new choices only.
void MakeNameBox(EventComboBox* box, NameSetPtr choices = {});

} // namespace platform
