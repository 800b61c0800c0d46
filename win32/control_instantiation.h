#pragma once

// The steps by which a client turns a control string into a control: the
// look-up of the class, and the two ways of reaching a control other than
// creating it in-process.

#include "win32/com_interfaces.h"

#include <QString>

// The text a control string selects: the string itself when it is a braced
// class identifier, a remote or a running-object string; else the class of
// its programmatic identifier (the class registry first, then the registry's
// "/Classes/<c>/CLSID"), else the class whose registry display name it is and
// that is marked "Control" or "Insertable"; else the string itself.
QString resolveControlString(const QString& control);

// Creates the control of a "[user[:password]@]server/{class}" string on its
// server. A failure prints "initializeRemote Failed" with the HRESULT; true
// only for S_OK.
bool createRemoteControl(const QString& control, IUnknown** created);

// Attaches to the running object of the class before "}&"; true when one runs.
bool attachRunningControl(const QString& control, IUnknown** attached);
