/*
 * Looks texts up by id with a binary search over the built-in table; a compile-time check guards
 * the order that search needs.
 */
#include "res/stringtable.h"

#include "res/stringtabledata.h"

#include <algorithm>
#include <iterator>

namespace res {

namespace {

constexpr bool AscendingIds()
{
    // Comparing with >= also rejects duplicate ids.
    for (size_t i = 1; i < std::size(kStringTable); ++i)
        if (kStringTable[i - 1].id >= kStringTable[i].id)
            return false;
    return true;
}
static_assert(AscendingIds(), "the string table's ids ascend, so that a look-up can halve it");

const StringEntry* Find(int id)
{
    // The search stops at the first id not below the wanted one, so 61227 lands on 61243 and must
    // still be compared.
    const auto e = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                                    [](const StringEntry& entry, int wanted) { return entry.id < wanted; });
    return e != std::end(kStringTable) && e->id == id ? e : nullptr;
}

} // namespace

QString LoadString(int id)
{
    const StringEntry* e = Find(id);
    return e ? QString::fromUtf8(e->text) : QString();
}

bool HasString(int id) { return Find(id) != nullptr; }

} // namespace res
