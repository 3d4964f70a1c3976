// Exports all nine entry points, but ReadBit calls a function no library
// defines: bound lazily, the library would load and fail at its first call.
#include "exports.h"

extern "C" int vx_nowhere_defined(int);

VX_EXPORT int ReadBit(int station, int, int, int, unsigned char*, int*, int*, int*, int*, unsigned char*)
{
    return vx_nowhere_defined(station);
}
VX_EXPORT int GetReadCoilPos(int, int, int*) { return 3; }
