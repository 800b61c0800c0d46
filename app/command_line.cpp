#include "app/command_line.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

// Letters of the options; a ':' after a letter marks an option with a value.
constexpr std::string_view kOptionString = "hbxi:o:d:r:p";

// A lone "-" is an ordinary argument, as in every getopt-style scanner.
bool StartsOption(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

// Position of `letter` in the option string, or npos when it is no option.
std::size_t FindOption(char letter)
{
    const auto c = static_cast<unsigned char>(letter);
    if (!std::isalnum(c) && !std::ispunct(c))
        return std::string_view::npos;
    return kOptionString.find(letter);
}

bool TakesValue(std::size_t position)
{
    return position + 1 < kOptionString.size() && kOptionString[position + 1] == ':';
}

int RejectOption(const char* reason, const char* programName)
{
    std::fputs(reason, stderr);
    return PrintUsage(programName);
}

}  // namespace

int PrintUsage(const char* programName)
{
    // The name is data: it is never part of a format string.
    std::fputs("USAGE: ", stderr);
    std::fputs(programName, stderr);
    std::fputs(
        " OPTION [ARGUMENT] OPTION [ARGUMENT] ...\n\n"
        "  For the GUI application:\n"
        "  No parameters   launches the GUI application.\n"
        "  WORKSPACE       opens WORKSPACE in the GUI application.\n\n"
        "  For the batch application:\n"
        "  -b              Run in batch mode.\n"
        "  -i WORKSPACE    Input workspace file (required).\n"
        "  -o RUNNAME      Name for the output files\n"
        "                  (defaults to workspace name).\n"
        "  -d OUTPUT_DIR   The directory for the output files\n"
        "                  (defaults to workspace directory).\n"
        "  -x              Overwrite existing data files.\n"
        "  -p              Uses parallel domain decomposition.\n"
        "  -h              Prints this help message.\n\n"
        "  //---------------------------------------------------------------------- \n",
        stderr);
    return -1;
}

int ParseCommandLine(int argc, char** argv, CommandLineOptions& options)
{
    const char* programName = argc > 0 ? argv[0] : "didevod";
    int current = 1;
    while (current < argc && StartsOption(argv[current])) {
        const char* argument = argv[current++];
        const char letter = argument[1];
        const std::size_t position = FindOption(letter);
        if (position == std::string_view::npos)
            return RejectOption("Unrecognized option.\n\n", programName);

        std::optional<std::string> value;
        if (TakesValue(position)) {
            if (argument[2] != '\0')
                value = argument + 2;
            else if (current < argc && !StartsOption(argv[current]))
                value = argv[current++];
        }

        switch (letter) {
        case 'h': return PrintUsage(programName);
        case 'b': options.batch = true; break;
        case 'x': options.overwrite = true; break;
        case 'p': options.parallel = true; break;
        case 'i': if (value) options.workspace = value; break;
        // A run name or directory asked for but not given would be dropped
        // silently, and an empty directory would mean the current one.
        case 'o':
            if (!value)
                return RejectOption("Unhandled option.\n\n", programName);
            options.runName = value;
            break;
        case 'd':
            if (!value || value->empty())
                return RejectOption("Unhandled option.\n\n", programName);
            options.outputDirectory = value;
            break;
        default: return RejectOption("Unhandled option.\n\n", programName);
        }
    }

    if (!options.batch) {
        options.workspace.reset();
        if (current < argc)
            options.workspace = argv[current];
    }
    return 0;
}
