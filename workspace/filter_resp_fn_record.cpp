/*
 * Writes the file path as one labelled line after RunCopyPath has processed it, and reads it back
 * trimmed, taking success from the stream's state afterwards.
 */
#include "workspace/filter_resp_fn_record.h"

#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/run_copy_path.h"

#include <istream>

void FilterRespFnRecord::Write(std::ostream& out, const QString& workspaceDir, bool runCopy) const
{
    WriteTextLine(out, "    Resp. function filepath    = ",
                  RunCopyPath(filePath, workspaceDir, runCopy));
}

int FilterRespFnRecord::Read(std::istream& in)
{
    filePath = ReadStringValue(in).trimmed();
    return in ? 0 : 1;
}
