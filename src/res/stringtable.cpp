#include "res/stringtable.h"

#include "platform/gbk.h"
#include "res/stringtabledata.h"

namespace res {

static const StringEntry* Find(int id)
{
    for (const StringEntry& e : kStringTable)
        if (e.id == id)
            return &e;
    return nullptr;
}

QString LoadString(int id)
{
    const StringEntry* e = Find(id);
    return e ? QString::fromUtf8(e->text) : QString();
}

QByteArray LoadStringGbk(int id) { return platform::ToGbk(LoadString(id)); }

bool HasString(int id) { return Find(id) != nullptr; }

} // namespace res
