#pragma once
// A shipped example workspace, copied with its data, opened in the set-up
// window as the application builds it: its own pages, file reader, engine
// and display windows.

#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/shell_parts.h"
#include "app/simulation_params_dlg_impl.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/shell_support.h"
#include "tests/app/test_application.h"
#include "tests/app/user_environment.h"
#include "tests/support/file_text.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace didevod::test {

// The shipped examples that read an EXODUS-II file.
inline constexpr const char* kShippedExodusExamples[] = {"exodus_1d.spw", "exodus_rz.spw", "exodus_1d_nonlocal.spw"};

// The lines of a workspace text but its version line, which every save renews.
inline std::vector<std::string> LinesButTheVersion(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(text)) {
        if (line.find(" Version_") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// The names of the example workspaces, as the folder holds them.
inline std::vector<const char*> ShippedExampleNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DIDEVOD_SOURCE_DIR) / "examples"))
            if (entry.path().extension() == ".spw")
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }();
    std::vector<const char*> examples;
    for (const std::string& name : names)
        examples.push_back(name.c_str());
    return examples;
}

// A test's name for the example it runs on: the workspace's name.
inline std::string ExampleName(const testing::TestParamInfo<const char*>& info)
{
    const std::string name = info.param;
    return name.substr(0, name.find('.'));
}

// Fills in the run dialog the Simulation menu opens and presses its Run.
inline void AnswerRunDialog(const std::filesystem::path& workingDir, const QString& runName)
{
    QTimer::singleShot(0, [workingDir, runName] {
        auto* dialog = qobject_cast<SimulationParamsDlgImpl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no run dialog";
        dialog->m_workingDirEditBox->setText(QString::fromStdString(workingDir.string()));
        dialog->m_runNameEditBox->setText(runName);
        dialog->m_runButton->click();
    });
}

// The Simulation menu's Start item.
inline QAction* StartItem(const TSMainWindow& window)
{
    auto* menu = window.findChild<QMenu*>(QStringLiteral("simulation menu"));
    for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>()) {
        if (action->text() == QStringLiteral("&Start..."))
            return action;
    }
    return nullptr;
}

class ShippedExampleWindow {
public:
    // The example and its data are copied into `folder` of the test's own
    // directory `dir`.
    explicit ShippedExampleWindow(const char* example, const char* folder = ".")
        : workspace((dir.path() / folder).lexically_normal() / example)
    {
        std::filesystem::create_directories(workspace.parent_path());
        CopyExample(workspace.parent_path(), example);
        TestApplication();
        CommandLineOptions options;
        options.workspace = workspace.string();
        window = std::make_unique<TSMainWindow>(options, DefaultShellParts());
    }

    ~ShippedExampleWindow()
    {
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
