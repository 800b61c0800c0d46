/*
 * Reads parameters and member names out of type descriptions, checking indexes and counts against
 * what is really there.
 */
#include "win32/type_info_records.h"

#include "win32/bstr.h"
#include "win32/value_conversions.h"

#include <algorithm>
#include <vector>

const ELEMDESC* parameterOf(const FunctionRecord& function, qsizetype index)
{
    if (!function || !function->lprgelemdescParam || index < 0 || index >= function->cParams)
        return nullptr;
    return &function->lprgelemdescParam[index];
}

QByteArrayList memberNames(ITypeInfo* info, MEMBERID member, UINT maxNames)
{
    QByteArrayList names;
    if (!info || maxNames == 0)
        return names;
    // GetNames fills this array with strings the caller owns; slots start null so that the loop at
    // the end can free them all.
    std::vector<BSTR> texts(std::min(maxNames, maxMemberNames), nullptr);
    UINT count = 0;
    if (FAILED(info->GetNames(member, texts.data(), UINT(texts.size()), &count)))
        count = 0;
    // Keeps the loop inside the array whatever count was reported.
    count = std::min<UINT>(count, UINT(texts.size()));
    for (UINT index = 0; index < count; ++index)
        names.append(BSTRToQString(texts[index]).toLatin1());
    for (BSTR text : texts)
        SysFreeString(text);
    return names;
}
