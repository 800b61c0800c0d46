#pragma once

// Borrowed records of a type description (its attributes, a function, a
// variable), handed back when they go, and the reading of a member's names.

#include "win32/type_info.h"

#include <QByteArrayList>

// How each kind of record is borrowed and handed back.
template <class Record>
struct RecordAccess;

template <>
struct RecordAccess<TYPEATTR> {
    static HRESULT borrow(ITypeInfo* info, UINT, TYPEATTR** record) { return info->GetTypeAttr(record); }
    static void handBack(ITypeInfo* info, TYPEATTR* record) { info->ReleaseTypeAttr(record); }
};

template <>
struct RecordAccess<FUNCDESC> {
    static HRESULT borrow(ITypeInfo* info, UINT index, FUNCDESC** record) { return info->GetFuncDesc(index, record); }
    static void handBack(ITypeInfo* info, FUNCDESC* record) { info->ReleaseFuncDesc(record); }
};

template <>
struct RecordAccess<VARDESC> {
    static HRESULT borrow(ITypeInfo* info, UINT index, VARDESC** record) { return info->GetVarDesc(index, record); }
    static void handBack(ITypeInfo* info, VARDESC* record) { info->ReleaseVarDesc(record); }
};

// A record of a type description (the one at an index for functions and
// variables), or none when the description gives none.
template <class Record>
class BorrowedRecord {
public:
    explicit BorrowedRecord(ITypeInfo* info, UINT index = 0) : info_(info)
    {
        if (info_ && FAILED(RecordAccess<Record>::borrow(info_, index, &record_)))
            record_ = nullptr;
    }
    BorrowedRecord(const BorrowedRecord&) = delete;
    BorrowedRecord& operator=(const BorrowedRecord&) = delete;
    ~BorrowedRecord()
    {
        if (record_)
            RecordAccess<Record>::handBack(info_, record_);
    }

    explicit operator bool() const { return record_ != nullptr; }
    const Record* operator->() const { return record_; }

private:
    ITypeInfo* info_;
    Record* record_ = nullptr;
};

using TypeAttributes = BorrowedRecord<TYPEATTR>;
using FunctionRecord = BorrowedRecord<FUNCDESC>;
using VariableRecord = BorrowedRecord<VARDESC>;

// The element description of a function's parameter; null for an index
// outside its parameters.
const ELEMDESC* parameterOf(const FunctionRecord& function, qsizetype index);

// At most this many names are read of one member.
inline constexpr UINT maxMemberNames = 255;

// A member's name and then its parameters' names, at most maxNames of them;
// empty when the description gives none.
QByteArrayList memberNames(ITypeInfo* info, MEMBERID member, UINT maxNames = maxMemberNames);
