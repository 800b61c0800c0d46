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

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace didevod::test {

// The shipped examples that read an EXODUS-II file.
inline constexpr const char* kShippedExodusExamples[] = {"exodus_1d.spw", "exodus_rz.spw", "exodus_1d_nonlocal.spw"};

// A test's name for the example it runs on: the workspace's name.
inline std::string ExampleName(const testing::TestParamInfo<const char*>& info)
{
    const std::string name = info.param;
    return name.substr(0, name.find('.'));
}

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
