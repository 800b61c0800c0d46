#pragma once

#include <optional>
#include <string>

// The command-line record that main hands to the main window.
//   batch mode:       -b -i WORKSPACE [-o RUNNAME] [-d OUTPUT_DIR] [-x]
//   interactive mode: [WORKSPACE]
struct CommandLineOptions {
    std::optional<std::string> workspace;        // -i in batch mode; first free argument otherwise
    bool batch = false;                          // -b
    std::optional<std::string> runName;          // -o
    std::optional<std::string> outputDirectory;  // -d
    bool overwrite = false;                      // -x
    bool parallel = false;                       // -p, always refused
};

// Reads the options that follow argv[0] into `options`. Returns 0 to go on,
// or -1 after the usage (and the reason, if any) has gone to standard error.
// Only "-" starts an option, so absolute paths are values. -o and -d need
// their value (and -d a non-empty one); -i without one leaves no workspace.
int ParseCommandLine(int argc, char** argv, CommandLineOptions& options);

// Writes the usage text with `programName` in it to standard error; returns -1.
int PrintUsage(const char* programName);
