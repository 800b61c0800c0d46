#pragma once

// The check after every dispatch call of a client.

#include "win32/com_types.h"

#include <QByteArray>

class AxClientBase;

// S_OK answers true. Any other result prints the warning "AxClientBase: Error
// calling IDispatch member <member>: <reason>." and answers false; a server
// exception is also emitted as the client's exception(code, source,
// description, help) signal when its meta object has it. The strings of the
// exception record are freed.
bool reportDispatchResult(HRESULT result, EXCEPINFO& exception, AxClientBase& client, const QByteArray& member,
                          int argumentIndex);
