/*
 * Implements the shared fixture, message recorder and self-clearing VARIANT. The recorder works
 * through one global pointer that Qt's message handler appends to, while the value makers fill an
 * empty VARIANT that its wrapper later clears.
 */
#include "tests/win32/com_test_support.h"

#include "tests/app/test_application.h"

#include "win32/emulated_registry.h"
#include "win32/live_counts.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

namespace didevod::test {

namespace {

// The log that receives messages, or null when there is none. There is one slot, so logs must not
// overlap.
QStringList* currentLog = nullptr;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (currentLog)
        currentLog->append(text);
}

}  // namespace

void ComLayerTest::SetUp()
{
    TestApplication();
}

// Runs after the test body's local variables are destroyed, so objects held by wrappers there have
// been released before the counts are read.
void ComLayerTest::TearDown()
{
    const LiveCounts counts = liveCounts();
    EXPECT_EQ(counts.bstrs, 0);
    EXPECT_EQ(counts.safeArrays, 0);
    EXPECT_EQ(counts.taskBlocks, 0);
    EXPECT_EQ(counts.globalBlocks, 0);
    EXPECT_EQ(counts.comObjects, 0);
    EXPECT_EQ(counts.bitmaps, 0);
    EXPECT_EQ(counts.metaObjects, 0);
    EXPECT_EQ(counts.storages, 0);
    EXPECT_EQ(counts.metafiles, 0);
    EmulatedRegistry::removeKey(QStringLiteral("/Classes"));
    EmulatedRegistry::removeKey(QStringLiteral("/Interface"));
}

MessageLog::MessageLog()
{
    currentLog = &messages_;
    qInstallMessageHandler(recordMessage);
}

MessageLog::~MessageLog()
{
    // The handler goes first, so it is no longer installed when the pointer is cleared.
    qInstallMessageHandler(nullptr);
    currentLog = nullptr;
}

OwnedVariant::OwnedVariant()
{
    VariantInit(&value_);
}

OwnedVariant::OwnedVariant(const VARIANT& copied)
{
    // VariantCopyInd frees what the target holds, so the target must be a valid empty VARIANT
    // first.
    VariantInit(&value_);
    VariantCopyInd(&value_, &copied);
}

OwnedVariant::OwnedVariant(const OwnedVariant& other) : OwnedVariant(other.value_) {}

OwnedVariant& OwnedVariant::operator=(const OwnedVariant& other)
{
    if (this != &other)
        VariantCopyInd(&value_, &other.value_);
    return *this;
}

OwnedVariant::~OwnedVariant()
{
    VariantClear(&value_);
}

OwnedVariant makeInt(LONG value)
{
    OwnedVariant made;
    made->vt = VT_I4;
    made->lVal = value;
    return made;
}

OwnedVariant makeDouble(double value)
{
    OwnedVariant made;
    made->vt = VT_R8;
    made->dblVal = value;
    return made;
}

OwnedVariant makeString(const QString& text)
{
    OwnedVariant made;
    made->vt = VT_BSTR;
    made->bstrVal = QStringToBSTR(text);
    return made;
}

}  // namespace didevod::test
