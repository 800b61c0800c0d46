#include "plot/clipboard_content.h"

#include "plot/off_thread_release.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdint>
#include <utility>

namespace {

// The bytes a value holds, for the kinds a content holds; none for others.
std::int64_t HeldBytes(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    case QMetaType::QString:
        return std::int64_t(value.toString().size()) * std::int64_t(sizeof(QChar));
    case QMetaType::QImage:
        return value.value<QImage>().sizeInBytes();
    default:
        return 0;
    }
}

}  // namespace

std::vector<QVariant> ReleasableMimeData::TakeValues()
{
    std::vector<QVariant> values;
    for (const QString& format : formats())
        values.push_back(retrieveData(format, QMetaType()));
    clear();
    return values;
}

void ReplaceClipboardContent(std::unique_ptr<ReleasableMimeData> content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only content this program made is ever of this kind: another
    // program's is left to the toolkit.
    std::vector<QVariant> previous;
    if (const auto* own = dynamic_cast<const ReleasableMimeData*>(clipboard->mimeData()))
        previous = const_cast<ReleasableMimeData*>(own)->TakeValues();
    std::int64_t bytes = 0;
    for (const QVariant& value : previous)
        bytes += HeldBytes(value);
    clipboard->setMimeData(content.release());
    LetGoOffThread(std::move(previous), bytes);
}
