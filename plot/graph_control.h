#pragma once

// The graph control of this program: the control Copy Graph hands a graph to
// (graph_control_transfer.h), made by the component-object layer from the
// class GraphControlTransfer::kControlClassId once RegisterGraphControl has
// registered it. Every program that shows graphs and offers Copy Graph
// registers it at start-up.
//
// The control keeps the eleven property values it receives ("firstData",
// the nine lists, "lastData") and what its container gives it of the
// graph's presentation through IDataObject::SetData: the graph's picture as
// a device-independent bitmap (CF_DIB) and its data as text
// (CF_UNICODETEXT). As an embedded object it saves all of these into the
// stream "Contents" of its storage and loads them back. As a data object it
// gives its picture as a bitmap and as a metafile picture (a metafile that
// draws the bitmap, its extent in hundredths of a millimetre at 96 pixels an
// inch), and its text; a format it holds nothing for is refused.
//
// A call its caller has cancelled (call_cancel.h: a Copy Graph stopped)
// stores and gives nothing: a property written or data given is refused
// with RPC_E_CALL_CANCELED and not kept, and a list being stored when the
// call is cancelled stops within a few thousand elements, what it had
// stored let go.

#include "win32/com_types.h"

// Makes the graph control creatable in this process; answers the cookie
// that revokes it (revokeClassFactory, win32/class_registry.h).
DWORD RegisterGraphControl();
