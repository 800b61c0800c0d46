/*
 * Copies one value list over another through a shared template; the target must already have the
 * source's size, since nothing here resizes it.
 */
#include "workspace/list_copy.h"

#include <algorithm>

namespace {

template <typename Value>
int CopySameSize(QList<Value>& array, const QList<Value>& list)
{
    if (array.size() != list.size())
        return 1;
    std::copy(list.begin(), list.end(), array.begin());
    return 0;
}

}  // namespace

int CopyDoubleListToArray(QList<double>& array, const QList<double>& list)
{
    return CopySameSize(array, list);
}

int CopyUIntListToArray(QList<unsigned int>& array, const QList<unsigned int>& list)
{
    return CopySameSize(array, list);
}
