#pragma once
// A shipped example workspace, copied with its data, opened in the set-up
// window as the application builds it: its own pages, file reader, engine
// and display windows.

#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/shell_parts.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/shell_support.h"
#include "tests/app/test_application.h"
#include "tests/app/user_environment.h"

#include <filesystem>
#include <memory>

namespace didevod::test {

class ShippedExampleWindow {
public:
    explicit ShippedExampleWindow(const char* example) : workspace(CopyExample(dir.path(), example))
    {
        TestApplication();
        CommandLineOptions options;
        options.workspace = workspace.string();
        window = std::make_unique<TSMainWindow>(options, DefaultShellParts());
    }

    ~ShippedExampleWindow()
    {
        window->SetWorkspaceModified(false);
        window.reset();
        SetNoGuiMode(false);
    }

    ShippedExampleWindow(const ShippedExampleWindow&) = delete;
    ShippedExampleWindow& operator=(const ShippedExampleWindow&) = delete;

    ConfiguredUser user;
    ScriptedDialogs dialogs;
    TempDir dir;
    std::filesystem::path workspace;
    std::unique_ptr<TSMainWindow> window;
};

}  // namespace didevod::test
