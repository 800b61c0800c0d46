/*
 * Accepts a simulation file by a file-system test alone, without opening it.
 */
#include "app/hydrocode_file_data.h"

#include <QFileInfo>

void HydrocodeFileData::Clear(const WorkspaceRunParams&)
{
    numDimensions_ = 0;
}

int HydrocodeFileData::ReadFile(const QString& fileName, int)
{
    numDimensions_ = 0;
    const QFileInfo file(fileName);
    // A readable directory still gives 1.
    return file.isFile() && file.isReadable() ? 0 : 1;
}
