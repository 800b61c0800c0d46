#pragma once

struct CommandLineOptions;

// The application for parsed options: a batch run (headless, ending the
// process from inside the run) or the set-up window. Returns the status of
// an interactive session.
int RunApplication(int& argc, char** argv, const CommandLineOptions& options);
