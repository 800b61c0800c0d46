#include "win32/type_info_records.h"

#include "win32/bstr.h"
#include "win32/value_conversions.h"

#include <algorithm>
#include <vector>

TypeAttributes::TypeAttributes(ITypeInfo* info) : info_(info)
{
    if (info_ && FAILED(info_->GetTypeAttr(&attributes_)))
        attributes_ = nullptr;
}

TypeAttributes::~TypeAttributes()
{
    if (attributes_)
        info_->ReleaseTypeAttr(attributes_);
}

FunctionRecord::FunctionRecord(ITypeInfo* info, UINT index) : info_(info)
{
    if (info_ && FAILED(info_->GetFuncDesc(index, &function_)))
        function_ = nullptr;
}

FunctionRecord::~FunctionRecord()
{
    if (function_)
        info_->ReleaseFuncDesc(function_);
}

const ELEMDESC* FunctionRecord::parameter(qsizetype index) const
{
    if (!function_ || !function_->lprgelemdescParam || index < 0 || index >= function_->cParams)
        return nullptr;
    return &function_->lprgelemdescParam[index];
}

VariableRecord::VariableRecord(ITypeInfo* info, UINT index) : info_(info)
{
    if (info_ && FAILED(info_->GetVarDesc(index, &variable_)))
        variable_ = nullptr;
}

VariableRecord::~VariableRecord()
{
    if (variable_)
        info_->ReleaseVarDesc(variable_);
}

QByteArrayList memberNames(ITypeInfo* info, MEMBERID member, UINT maxNames)
{
    QByteArrayList names;
    if (!info || maxNames == 0)
        return names;
    std::vector<BSTR> texts(std::min(maxNames, maxMemberNames), nullptr);
    UINT count = 0;
    if (FAILED(info->GetNames(member, texts.data(), UINT(texts.size()), &count)))
        count = 0;
    count = std::min<UINT>(count, UINT(texts.size()));
    for (UINT index = 0; index < count; ++index)
        names.append(BSTRToQString(texts[index]).toLatin1());
    for (BSTR text : texts)
        SysFreeString(text);
    return names;
}
