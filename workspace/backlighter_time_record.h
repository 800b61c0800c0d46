#pragma once

// One time step of the backlighter: the spectral parameters and the spectrum
// file that apply from its time on. The workspace directory against which a
// relative file path is resolved comes from the backlighter that holds it.

#include <QString>

#include <iosfwd>

struct EngineInputRecord;

class BacklighterTimeRecord {
public:
    void SetDefaults() { CopyFrom(BacklighterTimeRecord()); }
    // Every field but the list links.
    void CopyFrom(const BacklighterTimeRecord& other);
    QString GetFilePath() const { return filePath; }

    void Write(std::ostream& out, const QString& workspaceDir, bool runCopy) const;
    // 0, or 1 when the stream failed.
    int Read(std::istream& in);
    // Entry k of the backlighter's time-step arrays; 0, or 1 after a message
    // when the file path does not fit the record.
    int LoadRunParamsToStruct(EngineInputRecord& record, int k, const QString& workspaceDir) const;

    double time = 0;                 // s
    double lineMinPhotonEnergy = 0;  // eV
    double lineMaxPhotonEnergy = 0;  // eV
    double lineBrightnessTemp = 0;   // eV
    double continuumDriveTemp = 0;   // eV
    QString filePath;
    double fileIntensityMult = 1;
    // 1 adds the file's photon energies to the spectral grid.
    int includeFileEnergies = 0;

    BacklighterTimeRecord* next = nullptr;
    BacklighterTimeRecord* prev = nullptr;
};

// The backlighter file of a time step as the engine and the file checks see
// it: a relative path resolved against the workspace directory.
QString ResolvedBacklighterFile(const BacklighterTimeRecord& step, const QString& workspaceDir);
// How the step is named in messages: its time in the general format.
QString BacklighterTimeText(const BacklighterTimeRecord& step);
