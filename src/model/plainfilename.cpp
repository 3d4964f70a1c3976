/*
 * Checks a byte string against the patterns that could leave its folder.
 */
#include "model/plainfilename.h"

bool IsPlainFileName(const QByteArray& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains('\0')
        && !name.contains("..");
}
