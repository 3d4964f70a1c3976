// Exports eight of the nine entry points: GetReadCoilPos is missing.
#include "exports.h"

VX_EXPORT int ReadBit(int, int, int, int, unsigned char*, int*, int*, int*, int*, unsigned char*) { return -1; }
