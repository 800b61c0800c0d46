#pragma once

// Borrowed records of a type description, handed back when they go, and the
// reading of a member's names.

#include "win32/type_info.h"

#include <QByteArrayList>

// The attributes of a type description, or none when it gives none.
class TypeAttributes {
public:
    explicit TypeAttributes(ITypeInfo* info);
    TypeAttributes(const TypeAttributes&) = delete;
    TypeAttributes& operator=(const TypeAttributes&) = delete;
    ~TypeAttributes();

    explicit operator bool() const { return attributes_ != nullptr; }
    const TYPEATTR* operator->() const { return attributes_; }

private:
    ITypeInfo* info_;
    TYPEATTR* attributes_ = nullptr;
};

// The function at an index of a type description, or none.
class FunctionRecord {
public:
    FunctionRecord(ITypeInfo* info, UINT index);
    FunctionRecord(const FunctionRecord&) = delete;
    FunctionRecord& operator=(const FunctionRecord&) = delete;
    ~FunctionRecord();

    explicit operator bool() const { return function_ != nullptr; }
    const FUNCDESC* operator->() const { return function_; }
    // The element description of a parameter; null for an index outside the
    // function's parameters.
    const ELEMDESC* parameter(qsizetype index) const;

private:
    ITypeInfo* info_;
    FUNCDESC* function_ = nullptr;
};

// The variable at an index of a type description, or none.
class VariableRecord {
public:
    VariableRecord(ITypeInfo* info, UINT index);
    VariableRecord(const VariableRecord&) = delete;
    VariableRecord& operator=(const VariableRecord&) = delete;
    ~VariableRecord();

    explicit operator bool() const { return variable_ != nullptr; }
    const VARDESC* operator->() const { return variable_; }

private:
    ITypeInfo* info_;
    VARDESC* variable_ = nullptr;
};

// At most this many names are read of one member.
inline constexpr UINT maxMemberNames = 255;

// A member's name and then its parameters' names, at most maxNames of them;
// empty when the description gives none.
QByteArrayList memberNames(ITypeInfo* info, MEMBERID member, UINT maxNames = maxMemberNames);
