// Stand-in for the project save until the project files bring theirs; their
// definition replaces this one at link time.
#include "editor/czr24textview.h"

__attribute__((weak)) void CZR24TextView::SaveProject() {}
