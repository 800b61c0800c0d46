#pragma once

class QIcon;
class QPixmap;

// The application's 32 by 32 icon: the window's, the message boxes' and the dialogs'.
QPixmap MakeApplicationIcon();
// The icons of opening and saving a workspace, shared by the tool bar and the File menu.
QIcon OpenWorkspaceIcon();
QIcon SaveWorkspaceIcon();
