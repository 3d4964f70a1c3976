/*
 * Supplies seven of the plug-in entry points as stubs, so that a source including it adds just the
 * rest. These are full definitions, not declarations: include it in one source per library, or the
 * linker meets duplicates.
 */
#pragma once
// Entry points shared by the faulty test plug-ins; each source leaves one fault.
#include "download/protocolabi.h"

// C linkage keeps the exported names unmangled, so they can be looked up by plain name.
#define VX_EXPORT extern "C" __attribute__((visibility("default")))

VX_EXPORT int ReadRegister(int, int, int, int, unsigned char*, int*, int*, int*, int*, unsigned char*) { return -1; }
VX_EXPORT int WriteRegister(int, int, int, const unsigned char*, int, unsigned char*, int*, int*, int*, int*, unsigned char*) { return -1; }
VX_EXPORT int WriteSigleBit(int, int, int, int, unsigned char*, int*, int*, int*, unsigned char*) { return -1; }
VX_EXPORT int GetBitStart() { return 0; }
VX_EXPORT int GetCheckType(unsigned char*, unsigned char*) { return 0; }
VX_EXPORT int GetHeadAndTail(unsigned char*, int*, unsigned char*, int*) { return 0; }
VX_EXPORT int GetHexCommIns(unsigned char*) { return 1; }
