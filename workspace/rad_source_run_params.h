#pragma once

// The external radiation sources that drive a one-dimensional plasma from its
// inner (r min) and outer (r max) boundary. Each is switched on separately and
// given as a table of drive temperature against time (1T), of drive and
// brightness temperature against time (2T), or as an incident-flux file of the
// Vovuro view-factor code. Table times are in nanoseconds.

#include "workspace/run_params_component.h"
#include "workspace/table_row_list.h"

#include <QString>

class RadSourceRunParams : public RunParamsComponent {
public:
    enum Boundary { kRmin = 0, kRmax = 1 };
    enum Model { kOneTemperatureTable = 1, kTwoTemperatureTable = 2, kVovuroFile = 3 };

    RadSourceRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Ext. Radiation Source"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    // 0 when the source at the boundary (kRmin, or r max for any other
    // value) can be used as its model says; otherwise a warning and 1.
    int CheckSource(int which) const;

    int rminSourceOn = 0;
    int rmaxSourceOn = 0;
    int rminSourceModel = kOneTemperatureTable;
    int rmaxSourceModel = kOneTemperatureTable;
    // Columns: time (ns), drive temperature (eV)[, brightness temperature (eV)].
    TableRowList rmin1TTable;
    TableRowList rmax1TTable;
    TableRowList rmin2TTable;
    TableRowList rmax2TTable;
    QString rminVovuroFile;
    QString rmaxVovuroFile;

private:
    // The fields of one boundary's source.
    struct Source {
        int on;
        int model;
        const TableRowList& table1T;
        const TableRowList& table2T;
        const QString& vovuroFile;
        const char* name;  // "r min" or "r max"
    };
    Source SourceAt(int which) const;

    QString WorkspaceDir() const;
    int CheckTable(const Source& source) const;
    int CheckVovuroFile(const Source& source) const;
    int CheckFileOf(QString& path, int mode) const;
    int ExportSource(int which, int boundaryCode, int slot, EngineInputRecord& record) const;
};
