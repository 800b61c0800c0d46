/*
 * Translates type names, older Qt spellings included, to current ones and matches them against a
 * fixed set of value types. hintedValueType registers the interface pointer types, passes the hint
 * through qtTypeName and compares the result with the known types' names; an absent, empty or
 * unlisted hint gives an invalid QMetaType.
 */
#include "win32/com_type_names.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMetaObject>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <mutex>

namespace {

struct Spelling {
    const char* older;
    const char* current;
};

constexpr std::array<Spelling, 5> olderSpellings{{
    {"QValueList<QVariant>", "QVariantList"},
    {"QList<QVariant>", "QVariantList"},
    {"Q_LLONG", "qlonglong"},
    {"Q_ULLONG", "qulonglong"},
    {"QCString", "QByteArray"},
}};

const std::array<QMetaType, 18>& knownValueTypes()
{
    static const std::array<QMetaType, 18> types{
        QMetaType::fromType<QVariantList>(), QMetaType::fromType<QString>(),   QMetaType::fromType<QStringList>(),
        QMetaType::fromType<QFont>(),        QMetaType::fromType<QPixmap>(),   QMetaType::fromType<QColor>(),
        QMetaType::fromType<int>(),          QMetaType::fromType<uint>(),      QMetaType::fromType<bool>(),
        QMetaType::fromType<double>(),       QMetaType::fromType<QDate>(),     QMetaType::fromType<QTime>(),
        QMetaType::fromType<QDateTime>(),    QMetaType::fromType<QByteArray>(), QMetaType::fromType<qlonglong>(),
        QMetaType::fromType<qulonglong>(),   QMetaType::fromType<IDispatch*>(), QMetaType::fromType<IUnknown*>(),
    };
    return types;
}

}  // namespace

QByteArray qtTypeName(QByteArrayView name)
{
    // Normalising first drops spare spaces and const-reference wrapping, so "const QString &" is
    // looked up as "QString".
    QByteArray spelled = QMetaObject::normalizedType(name.toByteArray().constData());
    for (const Spelling& spelling : olderSpellings) {
        if (spelled == spelling.older)
            return spelling.current;
    }
    static constexpr QByteArrayView valueList = "QValueList<";
    // Reached by lists the table lacks: "QValueList<int>" becomes "QList<int>". The element name
    // is kept, so an older spelling inside the brackets stays.
    if (spelled.startsWith(valueList))
        spelled = QMetaObject::normalizedType(("QList<" + spelled.mid(valueList.size())).constData());
    return spelled;
}

QMetaType hintedValueType(const char* hint)
{
    if (!hint || !*hint)
        return {};
    registerComMetaTypes();
    const QByteArray name = qtTypeName(hint);
    for (const QMetaType& type : knownValueTypes()) {
        if (name == type.name())
            return type;
    }
    return {};
}

void registerComMetaTypes()
{
    static std::once_flag once;
    // Qt refuses a second converter for the same pair of types, so this runs once however many
    // hints are resolved.
    std::call_once(once, [] {
        qRegisterMetaType<IUnknown*>("IUnknown*");
        qRegisterMetaType<IDispatch*>("IDispatch*");
        // A dispatch interface is also an interface of the base kind.
        QMetaType::registerConverter<IDispatch*, IUnknown*>([](IDispatch* object) -> IUnknown* { return object; });
    });
}
