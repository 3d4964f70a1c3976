#pragma once
#include "download/compilecontext.h"

class CFunctionKeyElement;

// The operation code of a key: 0-6 and 8 by function, coil action and group
// kind in address-table mode, 7 in numeric mode.
int FunctionKeyOperation(const CompileContext& c, const CFunctionKeyElement& key);

// Appends the record of function key `element` of screen `screen` (kind 7)
// to `out`; false with `error` set when the key cannot be compiled.
bool WriteFunctionKeyRecord(CompileContext& c, int screen, int element, const CFunctionKeyElement& key,
                            QByteArray& out, CompileError& error);
