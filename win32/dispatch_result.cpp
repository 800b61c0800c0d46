/*
 * Turns the outcome of one dispatch call into a bool, a warning and, for an exception raised by
 * the server, a signal on the client. The signal is emitted while the record's strings still
 * exist, and they are freed last, on success as well as on failure. The record must therefore
 * arrive with each string pointer either null or owned, whatever the result.
 */
#include "win32/dispatch_result.h"

#include "win32/ax_client_base.h"
#include "win32/bstr.h"
#include "win32/value_conversions.h"

#include <QMetaObject>
#include <QString>

namespace {

struct Reason {
    HRESULT result;
    const char* text;  // "%1" stands for the argument index
};

constexpr Reason reasons[] = {
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter %1 not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch in parameter %1."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variant type."},
    {DISP_E_EXCEPTION, "Exception thrown by server."},
    {DISP_E_OVERFLOW, "Overflow."},
    {DISP_E_UNKNOWNLCID, "Unknown locale ID."},
    {DISP_E_BADPARAMCOUNT, "Bad parameter count."},
    {DISP_E_PARAMNOTOPTIONAL, "Non-optional parameter missing."},
};

// Results outside the table, such as S_FALSE or DISP_E_UNKNOWNNAME, end as "Unknown error."; the
// index appears only in texts that hold "%1".
QString reasonFor(HRESULT result, int argumentIndex)
{
    for (const Reason& reason : reasons) {
        if (reason.result != result)
            continue;
        const QString text = QString::fromLatin1(reason.text);
        return text.contains(QLatin1String("%1")) ? text.arg(argumentIndex) : text;
    }
    return QStringLiteral("Unknown error.");
}

void emitServerException(EXCEPINFO& exception, AxClientBase& client)
{
    const QMetaObject* meta = client.metaObject();
    // The lookup compares the whole signature, so a client whose signal has other parameter types
    // gets the warning alone.
    const int index = meta->indexOfSignal("exception(int,QString,QString,QString)");
    if (index < 0)
        return;
    // A server may put off filling in the record, so its callback has to run before the fields are
    // read.
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    // A wCode of 7 is passed on as 7; with wCode 0 the code comes from scode.
    int code = exception.wCode != 0 ? exception.wCode : exception.scode;
    QString source = BSTRToQString(exception.bstrSource);
    QString description = BSTRToQString(exception.bstrDescription);
    const QString helpFile = BSTRToQString(exception.bstrHelpFile);
    QString help;
    // "a.hlp" with context 12 becomes "a.hlp [12]"; without a file, or with context 0, help stays
    // empty.
    if (!helpFile.isEmpty() && exception.dwHelpContext != 0)
        help = QStringLiteral("%1 [%2]").arg(helpFile).arg(exception.dwHelpContext);
    // Slot 0 is the place of a return value, which this signal lacks; the others follow the order
    // of the signature.
    void* arguments[] = {nullptr, &code, &source, &description, &help};
    client.qt_emit(index, arguments);
}

void freeStrings(EXCEPINFO& exception)
{
    for (BSTR* text : {&exception.bstrSource, &exception.bstrDescription, &exception.bstrHelpFile}) {
        SysFreeString(*text);
        *text = nullptr;
    }
}

}  // namespace

bool reportDispatchResult(HRESULT result, EXCEPINFO& exception, AxClientBase& client, const QByteArray& member,
                          int argumentIndex)
{
    if (result == S_OK) {
        freeStrings(exception);
        return true;
    }
    qWarning("AxClientBase: Error calling IDispatch member %s: %s", member.constData(),
             qPrintable(reasonFor(result, argumentIndex)));
    if (result == DISP_E_EXCEPTION)
        emitServerException(exception, client);
    freeStrings(exception);
    return false;
}
