#include <cstdio>

// Until the command line is read, every invocation shows how to call the program.
int main(int, char** argv)
{
    std::fprintf(stderr,
        "USAGE: %s OPTION [ARGUMENT] OPTION [ARGUMENT] ...\n\n  For the GUI application:\n  No parameters   launches the GUI application.\n  WORKSPACE       opens WORKSPACE in the GUI application.\n\n  For the batch application:\n  -b              Run in batch mode.\n  -i WORKSPACE    Input workspace file (required).\n  -o RUNNAME      Name for the output files\n                  (defaults to workspace name).\n  -d OUTPUT_DIR   The directory for the output files\n                  (defaults to workspace directory).\n  -x              Overwrite existing data files.\n  -p              Uses parallel domain decomposition.\n  -h              Prints this help message.\n\n  //---------------------------------------------------------------------- \n",
        argv[0]);
    return 255;
}
