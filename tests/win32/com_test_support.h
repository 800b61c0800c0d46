#pragma once

// Shared pieces of the component-object tests: a check that nothing the
// layer made outlives a test, a record of Qt's messages, and a VARIANT that
// frees itself.

#include "win32/com_types.h"
#include "win32/memory_storage.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace didevod::test {

// The mode of a document or stream a test creates for itself alone.
inline constexpr DWORD documentMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// After every test: no live strings, arrays, task or global blocks, objects,
// bitmaps, meta objects, storages or metafiles of the layer, and an empty
// emulated registry.
class ComLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Records the Qt messages printed while it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const QStringList& messages() const { return messages_; }
    bool contains(const QString& text) const { return messages_.contains(text); }

private:
    QStringList messages_;
};

// A VARIANT that clears itself (VariantClear) when it goes.
class OwnedVariant {
public:
    OwnedVariant();
    explicit OwnedVariant(const VARIANT& copied);  // a deep copy, read through references
    OwnedVariant(const OwnedVariant& other);
    OwnedVariant& operator=(const OwnedVariant& other);
    ~OwnedVariant();

    VARIANT& get() { return value_; }
    const VARIANT& get() const { return value_; }
    VARIANT* operator->() { return &value_; }
    const VARIANT* operator->() const { return &value_; }

private:
    VARIANT value_;
};

OwnedVariant makeInt(LONG value);
OwnedVariant makeDouble(double value);
OwnedVariant makeString(const QString& text);

}  // namespace didevod::test
