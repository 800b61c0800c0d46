#pragma once

// A main window double that reads the simulation file through the engine's
// own reader, as the application does.

#include "app/driver_engine_queries.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "tests/setup/page_harness.h"

#include <QListWidget>
#include <QStringList>

#include <memory>

namespace didevod::test {

// The window with the application's read of the simulation file and the
// engine's own queries.
class ExodusFileWindow : public FakeMainWindow {
public:
    int ReadHydroFile(bool useReadSet) override
    {
        const SimTypeRunParams& simType = Params().simType;
        if (!hydroFileRead && !simType.hydroFileName.isEmpty()) {
            if (const int result = fileData.ReadFile(simType.hydroFileName, simType.fileFormatId); result != 0)
                return result;
            hydroFile.numDimensions = fileData.numDimensions;
        }
        return FakeMainWindow::ReadHydroFile(useReadSet);
    }
    HydrocodeFileData& GetHydroFileData() override { return fileData; }
    EngineQueries& GetEngineQueries() override { return *queries; }

    std::unique_ptr<EngineQueries> queries = MakeDriverEngineQueries();
    HydrocodeFileData fileData{*queries};
};

// The texts of the list's rows, top to bottom.
inline QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

}  // namespace didevod::test
