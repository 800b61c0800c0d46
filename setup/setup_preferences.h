#pragma once

#include <QString>

// The user's directory settings as the set-up pages use them: where file
// dialogs start, and which opacity-table directory is in force.
class SetupPreferences {
public:
    virtual ~SetupPreferences() = default;

    // 1: file dialogs start in the last accessed directory; 0: in the user's workspace directory.
    virtual int UseDefaultWorkspaceDirectory() const = 0;
    virtual QString GetLastAccessedDirectory() const = 0;
    virtual QString GetUserWorkspaceDirectory() const = 0;
    virtual void SetLastAccessedDirectory(const QString& directory) = 0;
    // Not 0: the user's opacity-table directory is in force.
    virtual int UseUserRuroredizDirectory() const = 0;
    virtual QString GetUserRuroredizDirectory() const = 0;
};
